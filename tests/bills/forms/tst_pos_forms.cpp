// The POS bill form (read only, the head and lines of a stored POS bill), the close-off form and the
// POS bill's standard template shipped as system data.
#include "tst_bill_form_fixture.h"

#include "bills/forms/BillGrid.h"
#include "db/DataSet.h"
#include "pos/PosBillKind.h"
#include "pos/PosBillWriter.h"
#include "pos/forms/PosTemplates.h"
#include "pos/forms/TfrmPosBill.h"
#include "pos/forms/TfrmPosCloseOff.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace jxc::test {

namespace {

// Adds two helpers to the shared bill-form fixture: writeBill, which stores one two-line POS bill,
// and shoot, which saves an optional picture of a form.
class PosFormTests : public BillFormTest {
protected:
    // Inserts POS machine 1 and class 1 with fixed ids before writing the bill, so each test may
    // call it only once.
    QString writeBill(const QDateTime& when) {
        run("insert into PosMachine(PosMachineId,MachineCode,MachineName) values(1,'01','一号收银机')");
        run("insert into PosClassNo(ClassId,ClassCode,ClassName) values(1,'01','早班')");
        PosBillData b;
        b.billDate = when;
        b.storeId = 1;
        b.exeManId = 1;
        b.posMachineId = 1;
        b.classId = 1;
        b.amount = 45.3;
        b.realAmount = 45;
        b.oAmount = 0.3;
        b.cardAmount1 = 45;
        b.lines = {{1, 2, 12, 100, 24}, {2, 4, 5.325, 100, 21.3}};
        PosBillWriter w(*m_conn);
        // PosBillWriter gives the new bill number, or an empty string with its reason in error().
        const QString no = w.write(b);
        // A failed write is reported here but still returns the empty number, so the later open of
        // the form fails as well.
        EXPECT_FALSE(no.isEmpty()) << w.error().toStdString();
        return no;
    }
    // With JXC_SHOTS_DIR set, the form's picture is written there (to look at, not compared).
    static void shoot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("JXC_SHOTS_DIR");
        // Without the variable no picture is taken, so an ordinary run writes no files.
        if (dir.isEmpty()) return;
        // mkpath creates every missing level of the directory and does nothing if the directory
        // already exists.
        QDir().mkpath(dir);
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
};
// Runs each test of the fixture once for every database backend.
JXC_INSTANTIATE_BACKENDS(PosFormTests);

TEST_P(PosFormTests, PosBillShowsTheStoredBillReadOnly) {
    // A fixed bill date, so the stored bill does not depend on when the suite runs.
    const QString no = writeBill(QDateTime(QDate(2026, 11, 30), QTime(9, 15, 20)));
    auto form = open<TfrmPosBill>(no);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("POS单查询")); // the module's name, as every form shows it
    EXPECT_EQ(form->dbeBillNo()->text(), no);
    const struct {
        QLineEdit* edit;
        const char* text;
        bool enabled;
    } heads[] = {{form->dbeStoreName(), "主仓库", true},     {form->dbeExeManName(), "业务员甲", true},
                 {form->dbeClassNo(), "早班", false},        {form->dbePosMachine(), "一号收银机", false},
                 {form->dbeAmount(), "45.3", false},         {form->dbeRealAmount(), "45", false},
                 {form->dbeOAmount(), "0.3", false}};
    for (const auto& h : heads) {
        EXPECT_EQ(h.edit->text(), QString::fromUtf8(h.text)) << h.edit->objectName().toStdString();
        EXPECT_EQ(h.edit->isEnabled(), h.enabled) << h.edit->objectName().toStdString();
        EXPECT_TRUE(h.edit->isReadOnly());
    }
    DataSet& lines = *form->dtsDetail();
    // Asserting here keeps the next reads from landing on some other line when item 2 is missing.
    ASSERT_TRUE(lines.Locate("ItemNo", 2));
    EXPECT_EQ(lines.FieldByName("Code").AsString(), QStringLiteral("G02"));
    EXPECT_DOUBLE_EQ(lines.FieldByName("Amount").AsFloat(), 21.3);
    // The form only shows a stored bill, so every action that would create, edit or delete is
    // hidden. Moving between bills, search, print and close stay visible.
    for (const char* hidden : {"acNew", "acEdit", "acSave", "acCancel", "acDelLine", "acDel"})
        EXPECT_FALSE(form->action(hidden)->isVisible()) << hidden;
    for (const char* shown : {"acPrevious", "acNext", "acSearch", "acPrint", "acClose"})
        EXPECT_TRUE(form->action(shown)->isVisible()) << shown;
    // The form's statement is the list's: a change of one without the other shows here.
    EXPECT_EQ(m_conn->scalar("select VTSql from S_VTable where VTableID='frmPosBill'").toString(),
              posBillKind().headSql);
    shoot(form.get(), "TfrmPosBill");
}

TEST_P(PosFormTests, CloseOffFormRunsTheCloseOff) {
    auto form = std::make_unique<TfrmPosCloseOff>();
    form->AssignConnection(m_conn.get());
    form->show();
    settle();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("POS销售日结"));
    EXPECT_TRUE(form->label(0)->text().startsWith(QStringLiteral("1. POS日结是把当天以前未日结的POS单")));
    EXPECT_EQ(form->label(3)->text(), QStringLiteral("4. POS日结可以每天做，也可以多天做一次。"));
    shoot(form.get(), "TfrmPosCloseOff");
    // With no bill stored yet, OK shows the refusal and the form stays open.
    form->btnOKClick();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("没有可以日结的POS单！"));
    EXPECT_TRUE(form->isVisible());

    // A bill dated two minutes ago gives the close-off something to take; the second OK then
    // succeeds and closes the form.
    writeBill(QDateTime::currentDateTime().addSecs(-120));
    form->btnOKClick();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("日结成功！"));
    EXPECT_FALSE(form->isVisible());
    // The close-off has to leave exactly one O_Sale2 row flagged IsPosCloseOff.
    EXPECT_EQ(num("select count(*) from O_Sale2 where IsPosCloseOff=1"), 1);
}

TEST_P(PosFormTests, ShippedStandardTemplateIsTheGeneratedOne) {
    expectShippedTemplates(
        QStringLiteral("-- The standard print template of the POS bill, as the form makes it (DefaultTemplates::bill\n"
                       "-- over its template description); a test regenerates it and compares.\n"),
        {{QStringLiteral("frmPosBill"), posBillTemplateSpec()}});
}

} // namespace

} // namespace jxc::test
