#pragma once

#include "TemplateDocument.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace jxc::printing {

class ColorButton;

// Properties of the selected objects. Shows the first one's values; an edit applies to every selected
// object, as one undo step. Typing in one box of one object merges into one step.
class ObjectPropertyEditor : public QWidget {
    Q_OBJECT
public:
    ObjectPropertyEditor(TemplateDocument* doc, QWidget* parent = nullptr);
    void setObjects(const ObjectRefs& refs);
    // Re-reads the values (after undo, redo or a drag on the canvas).
    void refresh();

private:
    void build();
    void edit(int key, const std::function<void(ReportObject&)>& change);
    void showRowsFor(ObjectKind kind);
    void loadPicture();

    TemplateDocument* m_doc;
    ObjectRefs m_refs;
    bool m_loading = false;

    QFormLayout* m_form = nullptr;
    QLabel* m_kind = nullptr;
    QLineEdit* m_name = nullptr;
    QDoubleSpinBox *m_x = nullptr, *m_y = nullptr, *m_w = nullptr, *m_h = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QFontComboBox* m_family = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr, *m_wrap = nullptr;
    QComboBox *m_hAlign = nullptr, *m_vAlign = nullptr, *m_format = nullptr, *m_barcodeType = nullptr;
    ColorButton *m_color = nullptr, *m_fill = nullptr, *m_frameColor = nullptr;
    QCheckBox *m_frameLeft = nullptr, *m_frameTop = nullptr, *m_frameRight = nullptr,
              *m_frameBottom = nullptr;
    QDoubleSpinBox *m_frameWidth = nullptr, *m_lineWidth = nullptr;
    QCheckBox* m_showText = nullptr;
    QWidget* m_pictureButtons = nullptr;
};

} // namespace jxc::printing
