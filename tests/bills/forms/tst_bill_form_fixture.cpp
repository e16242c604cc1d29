/*
 * Implements the shared fixture of the bill form tests. SetUp builds on the account-set fixture,
 * adds the bills' master data, fills the global working state with a fixed operator and working
 * date, and installs the scripted selection dialog; TearDown removes that dialog before the base
 * fixture tears down. The helpers store a purchase through the bill engine and its saver, read a
 * scalar as a number, and drive widgets with key press and release events followed by a flush of
 * the event queue. expectShippedTemplates compares the standard print templates the set holds with
 * freshly serialised defaults and can write the SQL that ships them.
 */
#include "tst_bill_form_fixture.h"

#include "bills/engine/BillSaver.h"
#include "bills/engine/PurchaseKinds.h"
#include "db/DataSet.h"

#include "printing/TemplateSerializer.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

namespace jxc::test {

void BillFormTest::SetUp() {
    AccountSetTest::SetUp();
    // Nothing more is set up once the base fixture skipped the test or failed fatally.
    if (IsSkipped() || HasFatalFailure()) return;
    addBillMasterData();
    WorkingState& ws = workingState();
    ws.accSetId = m_accSetId;
    ws.operatorCode = QStringLiteral("01");
    ws.operatorName = QStringLiteral("系统管理员");
    ws.negStock = false;
    ws.preview = false;
    // A fixed working date keeps bill dates and numbers independent of the day the tests run.
    ws.workDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    setSelectionUi(&m_selection);
}

void BillFormTest::TearDown() {
    // The selection dialog is unset before the base teardown, because m_selection ends with the
    // fixture and must not stay installed.
    setSelectionUi(nullptr);
    AccountSetTest::TearDown();
}

QString BillFormTest::storePurchase(const std::vector<StoredLine>& lines) {
    // Each purchase has supplier 1 and store 1 in its head, one posted line per StoredLine, and is
    // saved through BillSaver. EXPECT is used rather than ASSERT, so a failed step is reported and
    // the method still returns the saver's bill number.
    BillDocument doc(*m_conn, purchaseKind());
    EXPECT_TRUE(doc.newBill());
    doc.head().FieldByName(QStringLiteral("SupplierId")).setValue(1);
    doc.head().FieldByName(QStringLiteral("StoreId")).setValue(1);
    for (const StoredLine& line : lines) {
        EXPECT_TRUE(doc.appendLine());
        DataSet& l = doc.lines();
        l.FieldByName(QStringLiteral("Code")).setValue(line.code);
        l.FieldByName(QStringLiteral("Quantity")).setValue(line.quantity);
        l.FieldByName(QStringLiteral("Price")).setValue(line.price);
        EXPECT_TRUE(l.Post());
    }
    const SaveResult r = BillSaver(doc).saveBill();
    // A failed save reports the saver's error text together with the last scripted message.
    EXPECT_EQ(r.status, SaveResult::Saved) << r.errorText.toStdString() << m_msgs.lastText().toStdString();
    return r.billNo;
}

double BillFormTest::num(const QString& sql, const Params& params) {
    const QVariant v = m_conn->scalar(sql, params);
    // An invalid or NULL scalar reads as 0.0, for example a SQL sum over no rows.
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

void BillFormTest::settle() {
    // Five rounds of processEvents also run events that were posted while earlier ones were
    // handled. This is a fixed count, not a wait until the queue is idle.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void BillFormTest::key(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
    settle();
}

void BillFormTest::typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        int code = upper.unicode();
        // Letters map to Qt::Key_A..Key_Z by offset, with the original character kept as the text:
        // 'b' becomes Key_A+1 = Key_B with text "b". Other characters use their Unicode value,
        // which matches Qt's codes for digits: '5' is 0x35 = Key_5.
        if (upper >= u'A' && upper <= u'Z') code = Qt::Key_A + (upper.unicode() - u'A');
        key(w, code, QString(c));
    }
}

void BillFormTest::typeCell(QWidget* grid, const QString& text) {
    // Only the first character goes to the grid, and the widget with focus afterwards must be the
    // editor it opened. The rest goes to that editor and Return commits it. Empty text sends no
    // key, so the assertion fails.
    typeText(grid, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid) << "typing opens the cell's editor";
    typeText(editor, text.mid(1));
    key(editor, Qt::Key_Return);
}

void BillFormTest::shortcut(QWidget* form, const QKeySequence& keys) {
    QList<QAction*> matching;
    for (QAction* a : form->findChildren<QAction*>())
        if (a->shortcut() == keys && a->isEnabled() && a->isVisible() &&
            a->shortcutContext() != Qt::WidgetShortcut)
            matching << a;
    // Only enabled, visible actions whose shortcut does not act inside a single widget count, and
    // exactly one must match; otherwise the test fails naming the keys.
    ASSERT_EQ(matching.size(), 1) << keys.toString().toStdString();
    matching.first()->trigger();
    settle();
}

void BillFormTest::expectShippedTemplates(const QString& comment,
                                          const QList<QPair<QString, printing::BillTemplateSpec>>& specs) {
    // The file starts with the given comment and the table and upgrade markers, followed by one
    // INSERT per module that leaves an existing row alone.
    QString file = comment + QStringLiteral("-- @table M_Report\n-- @upgrade add\n");
    for (const auto& [module, spec] : specs) {
        const QByteArray generated =
            printing::TemplateSerializer::save(printing::DefaultTemplates::bill(spec));
        QString text = QString::fromUtf8(generated);
        // Single quotes are doubled so the template text stays inside its SQL string literal.
        text.replace(u'\'', QStringLiteral("''"));
        file += QStringLiteral("INSERT INTO M_Report (ModuleId, RptName, RptData)\nVALUES ('%1', '标准样式', "
                               "{TEXT_BYTES:'%2'})\nON CONFLICT (ModuleId, RptName) DO NOTHING;\n")
                    .arg(module, text);
        const QVariant stored =
            m_conn->scalar("select RptData from M_Report where ModuleId=:M and RptName=:N",
                           {{"M", module}, {"N", QStringLiteral("标准样式")}});
        // The stored bytes must equal the serialised default exactly.
        EXPECT_EQ(stored.toByteArray(), generated) << module.toStdString();
    }
    const QString out = qEnvironmentVariable("JXC_TEMPLATES_OUT");
    // Without JXC_TEMPLATES_OUT only the comparison runs and no file is written.
    if (out.isEmpty()) return;
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file.toUtf8());
}

} // namespace jxc::test
