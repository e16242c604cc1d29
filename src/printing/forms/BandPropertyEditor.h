#pragma once

#include "TemplateDocument.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;

namespace jxc::printing {

// Properties of the band picked by its caption: kind, name, height, data source, group expression,
// printing on the first page.
class BandPropertyEditor : public QWidget {
    Q_OBJECT
public:
    BandPropertyEditor(TemplateDocument* doc, QWidget* parent = nullptr);
    void setBand(int index);
    void setSourceNames(const QStringList& names);
    void refresh();

private:
    void edit(int key, const std::function<void(Band&)>& change);

    TemplateDocument* m_doc;
    int m_band = -1;
    bool m_loading = false;
    QFormLayout* m_form;
    QComboBox* m_kind;
    QLineEdit* m_name;
    QDoubleSpinBox* m_height;
    QComboBox* m_source;
    QLineEdit* m_group;
    QCheckBox* m_firstPage;
};

} // namespace jxc::printing
