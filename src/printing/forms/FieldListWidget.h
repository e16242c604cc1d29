#pragma once

#include "printing/ReportInput.h"

#include <QTreeWidget>

namespace jxc::printing {

// What a template can print, to drag onto the page (or double-click into the current band): the fields
// of each data source, the variables, the company block, the system names and the functions. Each
// entry carries its text: "[Qty]" for the master band's source, "[Source.Field]" for others.
class FieldListWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit FieldListWidget(QWidget* parent = nullptr);

    void setInput(const ReportInput& input);
    // The source the master data band iterates: its fields drop without the source's name.
    void setMasterSource(const QString& name);
    // The text an entry drops; empty for group nodes.
    static QString textOf(const QTreeWidgetItem* item);

Q_SIGNALS:
    void insertRequested(const QString& text);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    void rebuild();

    ReportInput m_input;
    QString m_master;
};

} // namespace jxc::printing
