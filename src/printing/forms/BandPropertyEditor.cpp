/*
 * Edits one band of a TemplateDocument through a form. setBand picks the band, and refresh copies
 * its values into the widgets while m_loading is set, so the signals that copy fires make no
 * edits. A user change goes through edit, which applies it to a copy of the band and hands it to
 * changeBand only if something differs. refresh also shows the data source row only for master
 * data, the group row only for group bands, and the first-page box only for page headers and
 * footers.
 */
#include "BandPropertyEditor.h"

#include "BandNames.h"
#include "PropertyWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace jxc::printing {

namespace {
// Keys passed to changeBand start at 1, because edits of the kind and of the first-page box pass
// 0.
enum Key { kName = 1, kHeight, kSource, kGroup };
}

BandPropertyEditor::BandPropertyEditor(TemplateDocument* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    m_form = new QFormLayout(this);
    m_kind = new QComboBox(this);
    for (BandKind k : allBandKinds())
        m_kind->addItem(bandKindName(k), int(k));
    m_name = new QLineEdit(this);
    m_height = newLengthBox(this, 0, 1000);
    m_source = new QComboBox(this);
    m_source->setEditable(true);
    m_group = new QLineEdit(this);
    m_group->setPlaceholderText(QStringLiteral("[字段]，值变化时开始新的一组"));
    m_firstPage = new QCheckBox(QStringLiteral("第一页也打印"), this);
    m_form->addRow(QStringLiteral("带区类型"), m_kind);
    m_form->addRow(QStringLiteral("名称"), m_name);
    m_form->addRow(QStringLiteral("高度"), m_height);
    m_form->addRow(QStringLiteral("数据源"), m_source);
    m_form->addRow(QStringLiteral("分组条件"), m_group);
    m_form->addRow(QString(), m_firstPage);

    connect(m_kind, &QComboBox::activated, this,
            [this](int i) { edit(0, [&](Band& b) { b.kind = BandKind(m_kind->itemData(i).toInt()); }); });
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& v) { edit(kName, [&](Band& b) { b.name = v; }); });
    connect(m_height, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kHeight, [&](Band& b) { b.height = v; }); });
    // currentTextChanged also fires while setSourceNames clears and refills the list, which is why
    // that method sets m_loading.
    connect(m_source, &QComboBox::currentTextChanged, this,
            [this](const QString& v) { edit(kSource, [&](Band& b) { b.dataSource = v; }); });
    connect(m_group, &QLineEdit::textEdited, this,
            [this](const QString& v) { edit(kGroup, [&](Band& b) { b.groupExpression = v; }); });
    connect(m_firstPage, &QCheckBox::toggled, this,
            [this](bool v) { edit(0, [&](Band& b) { b.printOnFirstPage = v; }); });
}

void BandPropertyEditor::setSourceNames(const QStringList& names) {
    m_loading = true;
    const QString current = m_source->currentText();
    m_source->clear();
    m_source->addItems(names);
    // Restores the text that was shown before the refill; it may not be in the new list, since the
    // box is editable.
    m_source->setCurrentText(current);
    m_loading = false;
}

void BandPropertyEditor::setBand(int index) {
    m_band = index;
    refresh();
}

void BandPropertyEditor::refresh() {
    if (m_band < 0 || m_band >= m_doc->bandCount()) return;
    const Band& b = m_doc->band(m_band);
    m_loading = true;
    m_kind->setCurrentIndex(m_kind->findData(int(b.kind)));
    // Setting only texts that differ leaves the cursor in place when a refresh follows the user's
    // own typing.
    if (m_name->text() != b.name) m_name->setText(b.name);
    m_height->setValue(b.height);
    if (m_source->currentText() != b.dataSource) m_source->setCurrentText(b.dataSource);
    if (m_group->text() != b.groupExpression) m_group->setText(b.groupExpression);
    m_firstPage->setChecked(b.printOnFirstPage);
    const bool group = b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter;
    m_form->setRowVisible(m_source, b.kind == BandKind::MasterData);
    m_form->setRowVisible(m_group, group);
    m_form->setRowVisible(m_firstPage, b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter);
    m_loading = false;
}

void BandPropertyEditor::edit(int key, const std::function<void(Band&)>& change) {
    if (m_loading || m_band < 0 || m_band >= m_doc->bandCount()) return;
    Band after = m_doc->band(m_band);
    change(after);
    // Band equality compares every field, objects included, so a change that leaves the band as it
    // was issues no command.
    if (!(after == m_doc->band(m_band))) m_doc->changeBand(m_band, after, key);
}

} // namespace jxc::printing
