/*
 * Builds the front-desk options dialog from the posOptions() table. Each option becomes a check
 * box or a line edit, is placed in one of four group boxes, and is kept in m_controls under its
 * control name. InitForm fills the controls from LoadPosOptions each time the form is shown.
 * btnOKClick collects every control back into a name-to-text map for SavePosOptions. Both walk
 * posOptions() and reach widgets only through edit() and box(), so the table's control names and
 * its flag or text kind must match the widgets built here.
 */
#include "TfrmPosOptions.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "pos/PosOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The group each option is shown in, by option name.
QString groupOf(const PosOption& o) {
    // Header* and Footer* options go to the receipt box, Digit to the other box, PointRate and
    // NotPoint* to the points box, and every other name to the print-content box. Only these four
    // titles come back, so forms.value() below always finds a layout.
    if (o.name.startsWith(QLatin1String("Header")) || o.name.startsWith(QLatin1String("Footer")))
        return QStringLiteral("小票设置");
    if (o.name == QLatin1String("Digit")) return QStringLiteral("其它设置");
    if (o.name == QLatin1String("PointRate") || o.name.startsWith(QLatin1String("NotPoint")))
        return QStringLiteral("积分设置");
    return QStringLiteral("打印内容");
}

} // namespace

TfrmPosOptions::TfrmPosOptions(QWidget* parent) : TfrmDialogBase(parent) {
    setObjectName(QStringLiteral("TfrmPosOptions"));
    setWindowTitle(QStringLiteral("前台收银设置"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const QStringList groups = {QStringLiteral("小票设置"), QStringLiteral("打印内容"), QStringLiteral("其它设置"),
                                QStringLiteral("积分设置")};
    QHash<QString, QFormLayout*> forms;
    for (int i = 0; i < groups.size(); ++i) {
        auto* box = new QGroupBox(groups.at(i), this);
        forms.insert(groups.at(i), new QFormLayout(box));
        // Two boxes to a row: 小票设置 at (0,0), 打印内容 at (0,1), 其它设置 at (1,0), 积分设置 at (1,1).
        grid->addWidget(box, i / 2, i % 2);
    }
    for (const PosOption& o : posOptions()) {
        QFormLayout* form = forms.value(groupOf(o));
        QWidget* w = nullptr;
        if (o.flag) {
            w = new QCheckBox(o.caption, this);
            // A check box shows its own caption, so its row label is empty.
            form->addRow(QString(), w);
        } else {
            auto* e = new QLineEdit(this);
            // Numeric fields take at most 10 characters, text fields 200.
            e->setMaxLength(o.numeric ? 10 : 200);
            // Digits only: a letter, sign or decimal point typed or pasted is dropped.
            if (o.numeric)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            e->setMinimumWidth(o.numeric ? 80 : 240);
            w = e;
            form->addRow(o.caption, w);
        }
        w->setObjectName(o.control);
        // The control name is both the widget's object name and the key that edit() and box() look
        // it up by.
        m_controls.insert(o.control, w);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addLayout(buttonRow({ok, cancel}));
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TfrmPosOptions::edit(const QString& control) const {
    // qobject_cast gives nullptr when the name is unknown or the widget is a check box.
    return qobject_cast<QLineEdit*>(m_controls.value(control));
}

QCheckBox* TfrmPosOptions::box(const QString& control) const {
    return qobject_cast<QCheckBox*>(m_controls.value(control));
}

void TfrmPosOptions::InitForm() {
    TfrmDialogBase::InitForm();
    if (!connection()) return;
    QHash<QString, QString> values;
    LoadPosOptions(*connection(), values);
    // A missing row leaves its control at the design default.
    for (const PosOption& o : posOptions()) {
        const QString value = values.value(o.name);
        if (o.flag)
            box(o.control)->setChecked(posFlagTicked(value));
        else
            edit(o.control)->setText(value);
    }
}

bool TfrmPosOptions::btnOKClick() {
    if (!connection()) return false;
    QHash<QString, QString> values;
    for (const PosOption& o : posOptions())
        values.insert(o.name, o.flag ? posFlagText(box(o.control)->isChecked()) : edit(o.control)->text());
    if (!SavePosOptions(*connection(), values)) {
        // The form stays open with the typed values, so the user can press 确定 again.
        ShowMsg(QStringLiteral("保存数据失败！") + connection()->lastError().description, MsgKind::Error);
        return false;
    }
    accept();
    return true;
}

} // namespace jxc
