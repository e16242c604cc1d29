/*
 * Edits the properties of the selected template objects through one form whose rows are built once
 * and shown or hidden per object kind. setObjects stores the references, and refresh copies the
 * first object's values into the widgets while m_loading is set, so the change signals this fires
 * are ignored. Each widget's signal calls edit with a merge key and a lambda. edit applies the
 * lambda to a copy of every valid selected object and hands only changed copies to the document: a
 * single one with its key, several inside one undo macro.
 */
#include "ObjectPropertyEditor.h"

#include "PropertyWidgets.h"
#include "db/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace jxc::printing {

namespace {

// Merge keys: consecutive edits of one box of one object are one undo step.
enum Key {
    // Keys start at 1; toggles, choices, colour pickers and picture loads pass 0 instead of a key.
    kName = 1,
    kX,
    kY,
    kW,
    kH,
    kText,
    kFont,
    kAlign,
    kFormat,
    kColor,
    kFrame,
    kLine,
    kBarcode,
    kPicture
};

// Barcode breaks out of the switch to the shared return, so any value outside the listed cases
// also reads as a barcode.
QString kindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("文本");
    case ObjectKind::Line:
        return QStringLiteral("线条");
    case ObjectKind::Rectangle:
        return QStringLiteral("矩形");
    case ObjectKind::Picture:
        return QStringLiteral("图片");
    case ObjectKind::Barcode:
        break;
    }
    return QStringLiteral("条码");
}

// Lays widgets side by side with no margins and a trailing stretch so they sit to the left; the
// fixed vertical policy keeps the row from growing taller.
QWidget* row(QWidget* parent, const QList<QWidget*>& widgets) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        l->addWidget(x);
    l->addStretch();
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return w;
}

} // namespace

ObjectPropertyEditor::ObjectPropertyEditor(TemplateDocument* doc, QWidget* parent)
    : QWidget(parent), m_doc(doc) {
    build();
}

void ObjectPropertyEditor::build() {
    m_form = new QFormLayout(this);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_kind = new QLabel(this);
    m_name = new QLineEdit(this);
    m_x = newLengthBox(this);
    m_y = newLengthBox(this);
    m_w = newLengthBox(this);
    m_h = newLengthBox(this);
    m_text = new QPlainTextEdit(this);
    m_text->setMaximumHeight(70);
    m_text->setPlaceholderText(QStringLiteral("文字、[字段]、[变量] 或 [表达式]"));
    m_family = new QFontComboBox(this);
    m_size = newLengthBox(this, 4, 96, QStringLiteral(" 磅"));
    m_bold = new QCheckBox(QStringLiteral("粗体"), this);
    m_italic = new QCheckBox(QStringLiteral("斜体"), this);
    m_underline = new QCheckBox(QStringLiteral("下划线"), this);
    m_hAlign = new QComboBox(this);
    m_hAlign->addItems({QStringLiteral("左"), QStringLiteral("居中"), QStringLiteral("右")});
    m_vAlign = new QComboBox(this);
    m_vAlign->addItems({QStringLiteral("上"), QStringLiteral("居中"), QStringLiteral("下")});
    m_wrap = new QCheckBox(QStringLiteral("自动换行"), this);
    m_format = new QComboBox(this);
    m_format->setEditable(true);
    // The first, empty entry means no display format; the box is editable, so any pattern can be
    // typed as well.
    m_format->addItems({QString(), QStringLiteral("#,##0.00"), QStringLiteral("0.00"), QStringLiteral("0.##"),
                        QStringLiteral("#,##0"), QStringLiteral("yyyy-mm-dd"),
                        QStringLiteral("yyyy-mm-dd hh:nn")});
    m_color = new ColorButton(false, this);
    m_fill = new ColorButton(true, this);
    m_frameLeft = new QCheckBox(QStringLiteral("左"), this);
    m_frameTop = new QCheckBox(QStringLiteral("上"), this);
    m_frameRight = new QCheckBox(QStringLiteral("右"), this);
    m_frameBottom = new QCheckBox(QStringLiteral("下"), this);
    m_frameWidth = newLengthBox(this, 0.1, 5);
    m_frameColor = new ColorButton(false, this);
    m_lineWidth = newLengthBox(this, 0.1, 5);
    m_barcodeType = new QComboBox(this);
    // Item order must match BarcodeType, because the chosen index is cast straight to it.
    m_barcodeType->addItems({QStringLiteral("Code 128"), QStringLiteral("EAN-13"), QStringLiteral("EAN-8"),
                             QStringLiteral("UPC-A"), QStringLiteral("Code 39"), QStringLiteral("QR 码")});
    m_showText = new QCheckBox(QStringLiteral("条码下显示文字"), this);
    auto* load = new QPushButton(QStringLiteral("载入图片..."), this);
    auto* clear = new QPushButton(QStringLiteral("清除"), this);
    // Both picture buttons share one row widget, so showRowsFor can hide them as a single form
    // row.
    m_pictureButtons = row(this, {load, clear});

    m_form->addRow(QStringLiteral("对象"), m_kind);
    m_form->addRow(QStringLiteral("名称"), m_name);
    m_form->addRow(QStringLiteral("左"), m_x);
    m_form->addRow(QStringLiteral("上"), m_y);
    m_form->addRow(QStringLiteral("宽"), m_w);
    m_form->addRow(QStringLiteral("高"), m_h);
    m_form->addRow(QStringLiteral("内容"), m_text);
    m_form->addRow(QStringLiteral("字体"), m_family);
    m_form->addRow(QStringLiteral("字号"), m_size);
    // The style boxes sit in an unnamed row widget; showRowsFor reaches it through
    // m_bold->parentWidget(), as it does the frame row through m_frameLeft.
    m_form->addRow(QStringLiteral("字形"), row(this, {m_bold, m_italic, m_underline}));
    m_form->addRow(QStringLiteral("水平对齐"), m_hAlign);
    m_form->addRow(QStringLiteral("垂直对齐"), m_vAlign);
    m_form->addRow(QString(), m_wrap);
    m_form->addRow(QStringLiteral("显示格式"), m_format);
    m_form->addRow(QStringLiteral("颜色"), m_color);
    m_form->addRow(QStringLiteral("填充"), m_fill);
    m_form->addRow(QStringLiteral("边框"), row(this, {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom}));
    m_form->addRow(QStringLiteral("边框宽度"), m_frameWidth);
    m_form->addRow(QStringLiteral("边框颜色"), m_frameColor);
    m_form->addRow(QStringLiteral("线宽"), m_lineWidth);
    m_form->addRow(QStringLiteral("条码类型"), m_barcodeType);
    m_form->addRow(QString(), m_showText);
    m_form->addRow(QStringLiteral("图片"), m_pictureButtons);

    // textEdited fires only on user input, so the setText in refresh never reaches edit.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& v) { edit(kName, [&](auto& o) { o.name = v; }); });
    connect(m_x, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kX, [&](auto& o) { o.x = v; }); });
    connect(m_y, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kY, [&](auto& o) { o.y = v; }); });
    connect(m_w, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kW, [&](auto& o) { o.width = v; }); });
    connect(m_h, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kH, [&](auto& o) { o.height = v; }); });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // The text is read once here and captured by reference; the lambda runs inside edit before
        // this handler returns.
        const QString v = m_text->toPlainText();
        edit(kText, [&](auto& o) { o.text = v; });
    });
    // Family and size both pass kFont, so they count as the same box for merging.
    connect(m_family, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& f) { edit(kFont, [&](auto& o) { o.font.family = f.family(); }); });
    connect(m_size, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kFont, [&](auto& o) { o.font.size = v; }); });
    connect(m_bold, &QCheckBox::toggled, this,
            [this](bool v) { edit(0, [&](auto& o) { o.font.bold = v; }); });
    connect(m_italic, &QCheckBox::toggled, this,
            [this](bool v) { edit(0, [&](auto& o) { o.font.italic = v; }); });
    connect(m_underline, &QCheckBox::toggled, this,
            [this](bool v) { edit(0, [&](auto& o) { o.font.underline = v; }); });
    // activated fires only on a user choice, not on setCurrentIndex in refresh; the index is cast
    // to HAlign, so item order must match the enum, as it must for VAlign below.
    connect(m_hAlign, &QComboBox::activated, this,
            [this](int v) { edit(0, [&](auto& o) { o.hAlign = HAlign(v); }); });
    connect(m_vAlign, &QComboBox::activated, this,
            [this](int v) { edit(0, [&](auto& o) { o.vAlign = VAlign(v); }); });
    connect(m_wrap, &QCheckBox::toggled, this, [this](bool v) { edit(0, [&](auto& o) { o.wordWrap = v; }); });
    connect(m_format, &QComboBox::currentTextChanged, this,
            [this](const QString& v) { edit(kFormat, [&](auto& o) { o.displayFormat = v; }); });
    connect(m_color, &ColorButton::colorChosen, this,
            [this](const QString& v) { edit(0, [&](auto& o) { o.color = v; }); });
    connect(m_fill, &ColorButton::colorChosen, this,
            [this](const QString& v) { edit(0, [&](auto& o) { o.fillColor = v; }); });
    connect(m_frameColor, &ColorButton::colorChosen, this,
            [this](const QString& v) { edit(0, [&](auto& o) { o.frame.color = v; }); });
    for (QCheckBox* side : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        connect(side, &QCheckBox::toggled, this, [this] {
            edit(0, [this](auto& o) {
                o.frame.left = m_frameLeft->isChecked();
                o.frame.top = m_frameTop->isChecked();
                o.frame.right = m_frameRight->isChecked();
                o.frame.bottom = m_frameBottom->isChecked();
            });
        });
    connect(m_frameWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kFrame, [&](auto& o) { o.frame.width = v; }); });
    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(kLine, [&](auto& o) { o.lineWidth = v; }); });
    connect(m_barcodeType, &QComboBox::activated, this,
            [this](int v) { edit(0, [&](auto& o) { o.barcodeType = BarcodeType(v); }); });
    connect(m_showText, &QCheckBox::toggled, this,
            [this](bool v) { edit(0, [&](auto& o) { o.showText = v; }); });
    connect(load, &QPushButton::clicked, this, &ObjectPropertyEditor::loadPicture);
    // Clearing the bytes leaves the picture with no data, drawn as a placeholder at design time.
    connect(clear, &QPushButton::clicked, this, [this] { edit(0, [](auto& o) { o.imageData.clear(); }); });
}

void ObjectPropertyEditor::setObjects(const ObjectRefs& refs) {
    m_refs = refs;
    refresh();
}

void ObjectPropertyEditor::refresh() {
    // With nothing selected or a stale first reference the widgets keep their old values.
    if (m_refs.isEmpty() || !m_doc->isValid(m_refs.first())) return;
    const ReportObject& o = m_doc->object(m_refs.first());
    // m_loading stays set until every widget is filled, so each signal the setters fire reaches
    // edit and returns at once.
    m_loading = true;
    // With several objects the label names only the first kind and the count, e.g. three texts
    // read "文本 等 3 个对象".
    m_kind->setText(m_refs.size() > 1
                        ? QStringLiteral("%1 等 %2 个对象").arg(kindName(o.kind)).arg(m_refs.size())
                        : kindName(o.kind));
    // Text boxes are set only when the value differs, so a refresh while typing does not reset the
    // cursor.
    if (m_name->text() != o.name) m_name->setText(o.name);
    m_x->setValue(o.x);
    m_y->setValue(o.y);
    m_w->setValue(o.width);
    m_h->setValue(o.height);
    if (m_text->toPlainText() != o.text) m_text->setPlainText(o.text);
    m_family->setCurrentFont(QFont(o.font.family));
    m_size->setValue(o.font.size);
    m_bold->setChecked(o.font.bold);
    m_italic->setChecked(o.font.italic);
    m_underline->setChecked(o.font.underline);
    // Enum values map straight onto combo indexes, the reverse of the casts in build.
    m_hAlign->setCurrentIndex(int(o.hAlign));
    m_vAlign->setCurrentIndex(int(o.vAlign));
    m_wrap->setChecked(o.wordWrap);
    if (m_format->currentText() != o.displayFormat) m_format->setCurrentText(o.displayFormat);
    m_color->setColorName(o.color);
    m_fill->setColorName(o.fillColor);
    m_frameLeft->setChecked(o.frame.left);
    m_frameTop->setChecked(o.frame.top);
    m_frameRight->setChecked(o.frame.right);
    m_frameBottom->setChecked(o.frame.bottom);
    m_frameWidth->setValue(o.frame.width);
    m_frameColor->setColorName(o.frame.color);
    m_lineWidth->setValue(o.lineWidth);
    m_barcodeType->setCurrentIndex(int(o.barcodeType));
    m_showText->setChecked(o.showText);
    // Rows follow the first object's kind even when the selection mixes kinds.
    showRowsFor(o.kind);
    m_loading = false;
}

void ObjectPropertyEditor::showRowsFor(ObjectKind kind) {
    // Exactly one flag is true for a known kind. E.g. a barcode shows name, position, size, data,
    // font, size, colour, barcode type and the show-text box, and nothing else.
    const bool text = kind == ObjectKind::Text, line = kind == ObjectKind::Line,
               rect = kind == ObjectKind::Rectangle, picture = kind == ObjectKind::Picture,
               barcode = kind == ObjectKind::Barcode;
    m_form->setRowVisible(m_text, text || picture || barcode);
    // The one content box serves as text, barcode data or picture expression; only its label
    // changes.
    m_form->labelForField(m_text)->setProperty("text", barcode   ? QStringLiteral("数据")
                                                       : picture ? QStringLiteral("图片表达式")
                                                                 : QStringLiteral("内容"));
    for (QWidget* w : {static_cast<QWidget*>(m_family), static_cast<QWidget*>(m_size)})
        m_form->setRowVisible(w, text || barcode);
    for (QWidget* w :
         {m_bold->parentWidget(), static_cast<QWidget*>(m_hAlign), static_cast<QWidget*>(m_vAlign),
          static_cast<QWidget*>(m_wrap), static_cast<QWidget*>(m_format)})
        m_form->setRowVisible(w, text);
    // Colour shows for every kind but pictures.
    m_form->setRowVisible(m_color, !picture);
    m_form->setRowVisible(m_fill, text || rect);
    for (QWidget* w : {m_frameLeft->parentWidget(), static_cast<QWidget*>(m_frameWidth),
                       static_cast<QWidget*>(m_frameColor)})
        m_form->setRowVisible(w, text || picture);
    m_form->setRowVisible(m_lineWidth, line || rect);
    m_form->setRowVisible(m_barcodeType, barcode);
    m_form->setRowVisible(m_showText, barcode);
    m_form->setRowVisible(m_pictureButtons, picture);
}

void ObjectPropertyEditor::edit(int key, const std::function<void(ReportObject&)>& change) {
    // Skips while loading or with nothing selected.
    if (m_loading || m_refs.isEmpty()) return;
    QList<std::pair<ObjectRef, ReportObject>> edits;
    for (const ObjectRef& r : m_refs) {
        // Stale references are skipped, so an edit still reaches the objects that remain.
        if (!m_doc->isValid(r)) continue;
        ReportObject after = m_doc->object(r);
        change(after);
        // Each object is changed on a copy and kept only if the copy differs, so toggling bold on
        // two objects already bold records nothing.
        if (!(after == m_doc->object(r))) edits.append({r, after});
    }
    if (edits.isEmpty()) return;
    // One change passes the key, so repeated edits of the same box can merge into one step; with
    // several, the key is dropped and the macro makes them one undo step.
    if (edits.size() == 1) return m_doc->changeObject(edits.first().first, edits.first().second, key);
    m_doc->undoStack()->beginMacro(QStringLiteral("修改 %1 个对象").arg(edits.size()));
    for (const auto& [r, after] : edits)
        m_doc->changeObject(r, after);
    m_doc->undoStack()->endMacro();
}

void ObjectPropertyEditor::loadPicture() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("载入图片"), QString(),
                                                      QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
    // A cancelled dialog returns an empty name and changes nothing.
    if (file.isEmpty()) return;
    QFile f(file);
    // A file that cannot be opened reads as empty bytes and fails the image check below, like any
    // file that does not decode.
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (QImage::fromData(bytes).isNull()) return ShowMsg(QStringLiteral("图片无法读取。"), MsgKind::Warning);
    // The raw file bytes are stored, not the decoded image.
    edit(0, [&](auto& o) { o.imageData = bytes; });
}

} // namespace jxc::printing
