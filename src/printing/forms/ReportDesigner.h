#pragma once

#include "DesignCanvas.h"
#include "TemplateDocument.h"
#include "printing/ReportInput.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QMainWindow;
class QScrollArea;

namespace jxc::printing {

class FieldListWidget;
class PropertyPanel;
class RulerWidget;

// The template designer: the page canvas with rulers and zoom, a tool bar for objects, alignment,
// bands, undo and redo, the field list to drag from and the property panel. Saving hands the template's
// bytes to the save handler (the template manager writes them into its row); preview lays the template
// out with the input the designer was given.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // Gets the bytes to store; true when they were stored.
    using SaveHandler = std::function<bool(const QByteArray& bytes)>;

    explicit ReportDesigner(ReportInput input, QWidget* parent = nullptr);

    TemplateDocument* document() { return &m_doc; }
    const TemplateDocument* document() const { return &m_doc; }
    DesignCanvas* canvas() const { return m_canvas; }
    bool load(const QByteArray& bytes, QStringList* errors = nullptr);
    void setTemplate(ReportTemplate tpl);
    QByteArray templateBytes() const { return m_doc.save(); }

    void setSaveHandler(SaveHandler handler) { m_saveHandler = std::move(handler); }
    bool save();
    void preview();
    void copySelection();
    void paste();
    void addBand(BandKind kind);
    void deleteCurrentBand();
    // Closing asks to save a modified template first (when there is a save handler).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTools(QMainWindow* window);
    void documentChanged();
    void selectionChanged();
    void updateRulers();
    // The zoom at which the page's width fills the view.
    void fitWidth();
    void updateTitle();
    bool confirmClose();
    void insertText(const QString& text);

    TemplateDocument m_doc;
    ReportInput m_input;
    SaveHandler m_saveHandler;
    QList<ReportObject> m_clipboard;
    bool m_fitted = false;

    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    RulerWidget *m_hRuler = nullptr, *m_vRuler = nullptr;
    FieldListWidget* m_fields = nullptr;
    PropertyPanel* m_properties = nullptr;
    QComboBox* m_zoom = nullptr;
    QLabel* m_position = nullptr;
    QList<QAction*> m_toolActions;
    QList<QAction*> m_selectionActions; // enabled with a selection
    QList<QAction*> m_alignActions;     // enabled with two or more selected
};

} // namespace jxc::printing
