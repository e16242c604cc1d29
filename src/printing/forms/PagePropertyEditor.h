#pragma once

#include "TemplateDocument.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QSpinBox;

namespace jxc::printing {

// The page: paper, orientation, size of custom paper, margins, label columns and gaps.
class PagePropertyEditor : public QWidget {
    Q_OBJECT
public:
    PagePropertyEditor(TemplateDocument* doc, QWidget* parent = nullptr);
    void refresh();

private:
    void edit(int key, const std::function<void(PageSettings&)>& change);

    TemplateDocument* m_doc;
    bool m_loading = false;
    QFormLayout* m_form;
    QComboBox *m_paper, *m_orientation;
    QDoubleSpinBox *m_width, *m_height, *m_left, *m_top, *m_right, *m_bottom, *m_columnGap, *m_rowGap;
    QSpinBox* m_columns;
};

} // namespace jxc::printing
