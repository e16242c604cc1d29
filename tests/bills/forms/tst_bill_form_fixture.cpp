#include "tst_bill_form_fixture.h"

#include "bills/engine/BillSaver.h"
#include "bills/engine/PurchaseKinds.h"
#include "db/DataSet.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace jxc::test {

void BillFormTest::SetUp() {
    AccountSetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addBillMasterData();
    WorkingState& ws = workingState();
    ws.accSetId = m_accSetId;
    ws.operatorCode = QStringLiteral("01");
    ws.operatorName = QStringLiteral("系统管理员");
    ws.negStock = false;
    ws.preview = false;
    ws.workDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    setSelectionUi(&m_selection);
}

void BillFormTest::TearDown() {
    setSelectionUi(nullptr);
    AccountSetTest::TearDown();
}

QString BillFormTest::storePurchase(const std::vector<StoredLine>& lines) {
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
    EXPECT_EQ(r.status, SaveResult::Saved) << r.errorText.toStdString() << m_msgs.lastText().toStdString();
    return r.billNo;
}

double BillFormTest::num(const QString& sql, const Params& params) {
    const QVariant v = m_conn->scalar(sql, params);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

void BillFormTest::settle() {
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
        if (upper >= u'A' && upper <= u'Z') code = Qt::Key_A + (upper.unicode() - u'A');
        key(w, code, QString(c));
    }
}

void BillFormTest::shortcut(QWidget* form, const QKeySequence& keys) {
    QList<QAction*> matching;
    for (QAction* a : form->findChildren<QAction*>())
        if (a->shortcut() == keys && a->isEnabled() && a->isVisible() &&
            a->shortcutContext() != Qt::WidgetShortcut)
            matching << a;
    ASSERT_EQ(matching.size(), 1) << keys.toString().toStdString();
    matching.first()->trigger();
    settle();
}

} // namespace jxc::test
