/*
 * Edits the template's page settings, sending each change to the document as an undoable page
 * change. The constructor builds the widgets, wires each one to edit with a merge key and then
 * calls refresh to load the current page. refresh fills the widgets while m_loading is set, so
 * their signals are ignored, and shows width, height and orientation only for the paper kinds that
 * use them. edit copies the page, applies the change and calls changePage only when the copy
 * differs.
 */
#include "PagePropertyEditor.h"

#include "PropertyWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

namespace jxc::printing {

namespace {
// Keys start at 1; the paper and orientation choices pass 0 instead.
enum Key { kWidth = 1, kHeight, kLeft, kTop, kRight, kBottom, kColumns, kColumnGap, kRowGap };
}

PagePropertyEditor::PagePropertyEditor(TemplateDocument* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    m_form = new QFormLayout(this);
    m_paper = new QComboBox(this);
    // Item order must match PaperKind, since the activated index is cast straight to it.
    m_paper->addItems(
        {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("自定义"), QStringLiteral("连续纸")});
    m_orientation = new QComboBox(this);
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    m_width = newLengthBox(this, 10, 2000);
    m_height = newLengthBox(this, 10, 5000);
    m_left = newLengthBox(this, 0, 200);
    m_top = newLengthBox(this, 0, 200);
    m_right = newLengthBox(this, 0, 200);
    m_bottom = newLengthBox(this, 0, 200);
    m_columns = new QSpinBox(this);
    m_columns->setRange(1, 20);
    m_columnGap = newLengthBox(this, 0, 200);
    m_rowGap = newLengthBox(this, 0, 200);
    m_form->addRow(QStringLiteral("纸张"), m_paper);
    m_form->addRow(QStringLiteral("方向"), m_orientation);
    m_form->addRow(QStringLiteral("纸宽"), m_width);
    m_form->addRow(QStringLiteral("纸高"), m_height);
    m_form->addRow(QStringLiteral("左边距"), m_left);
    m_form->addRow(QStringLiteral("上边距"), m_top);
    m_form->addRow(QStringLiteral("右边距"), m_right);
    m_form->addRow(QStringLiteral("下边距"), m_bottom);
    m_form->addRow(QStringLiteral("标签列数"), m_columns);
    m_form->addRow(QStringLiteral("列间距"), m_columnGap);
    m_form->addRow(QStringLiteral("行间距"), m_rowGap);

    connect(m_paper, &QComboBox::activated, this,
            [this](int v) { edit(0, [&](auto& p) { p.paper = PaperKind(v); }); });
    connect(m_orientation, &QComboBox::activated, this,
            [this](int v) { edit(0, [&](auto& p) { p.orientation = Orientation(v); }); });
    // Each plain box carries its merge key and a pointer to the member it sets, e.g. m_width
    // writes PageSettings::width under kWidth.
    const std::pair<QDoubleSpinBox*, std::pair<int, double PageSettings::*>> plain[] = {
        {m_width, {kWidth, &PageSettings::width}},
        {m_height, {kHeight, &PageSettings::height}},
        {m_columnGap, {kColumnGap, &PageSettings::columnGap}},
        {m_rowGap, {kRowGap, &PageSettings::rowGap}}};
    for (const auto& [box, target] : plain)
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, target](double v) { edit(target.first, [&](auto& p) { p.*(target.second) = v; }); });
    // Same pattern one level down: these members sit in PageSettings::margins.
    const std::pair<QDoubleSpinBox*, std::pair<int, double Margins::*>> margins[] = {
        {m_left, {kLeft, &Margins::left}},
        {m_top, {kTop, &Margins::top}},
        {m_right, {kRight, &Margins::right}},
        {m_bottom, {kBottom, &Margins::bottom}}};
    for (const auto& [box, target] : margins)
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, target](double v) {
            edit(target.first, [&](auto& p) { p.margins.*(target.second) = v; });
        });
    connect(m_columns, &QSpinBox::valueChanged, this,
            [this](int v) { edit(kColumns, [&](auto& p) { p.columns = v; }); });
    refresh();
}

void PagePropertyEditor::refresh() {
    const PageSettings& p = m_doc->tpl().page;
    m_loading = true;
    m_paper->setCurrentIndex(int(p.paper));
    m_orientation->setCurrentIndex(int(p.orientation));
    m_width->setValue(p.width);
    m_height->setValue(p.height);
    m_left->setValue(p.margins.left);
    m_top->setValue(p.margins.top);
    m_right->setValue(p.margins.right);
    m_bottom->setValue(p.margins.bottom);
    m_columns->setValue(p.columns);
    m_columnGap->setValue(p.columnGap);
    m_rowGap->setValue(p.rowGap);
    // Width shows for custom and continuous paper, height only for custom, orientation for all but
    // continuous; e.g. continuous paper shows width but no height.
    const bool custom = p.paper == PaperKind::Custom || p.paper == PaperKind::Continuous;
    m_form->setRowVisible(m_width, custom);
    m_form->setRowVisible(m_height, p.paper == PaperKind::Custom);
    m_form->setRowVisible(m_orientation, p.paper != PaperKind::Continuous);
    m_loading = false;
}

void PagePropertyEditor::edit(int key, const std::function<void(PageSettings&)>& change) {
    if (m_loading) return;
    PageSettings after = m_doc->tpl().page;
    change(after);
    // An unchanged copy records nothing, so a box set to its current value leaves the undo stack
    // alone.
    if (!(after == m_doc->tpl().page)) m_doc->changePage(after, key);
}

} // namespace jxc::printing
