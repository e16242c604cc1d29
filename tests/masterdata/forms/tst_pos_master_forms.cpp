// The POS back office and VIP forms: their lists, the cashier and card dialogs, the cashier rights form,
// the front-desk options and the card password change, driven directly (no modal loop).
#include "MasterListDriver.h"

#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"
#include "masterdata/forms/frmBaseDataBase.h"
#include "pos/PosPasswords.h"
#include "pos/forms/PosDetailDialogs.h"
#include "pos/forms/PosMasterForms.h"
#include "pos/forms/TfrmPosOptions.h"
#include "pos/forms/TfrmPosRightSet.h"
#include "pos/forms/TfrmVIPChangePass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <memory>

using namespace jxc;
using jxc::test::MasterListDriver;

class PosFormsTest : public MasterListDriver {
protected:
    std::unique_ptr<TfrmBaseDataBase> list(const QString& className) {
        return opened(createPosList(className), className);
    }
    template <class Form> void init(Form& form) {
        form.AssignConnection(m_conn.get());
        form.InitForm();
    }
    // Key presses as the keyboard sends them, one character each.
    static void keys(QWidget* editor, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
        }
    }
    QList<int> rights(int operatorId) {
        return ints("SELECT RightId FROM PosOperatorRight WHERE OperatorId = :id ORDER BY RightId",
                    {{"id", operatorId}});
    }
};
JXC_INSTANTIATE_BACKENDS(PosFormsTest);

// Every list is registered and opens from its dictionary row; the three POS lists have no search, print
// or export, the VIP lists have them.
TEST_P(PosFormsTest, ListsOpenFromTheDictionary) {
    registerPosMasterForms();
    for (const char* name : {"TfrmPosRightSet", "TfrmPosOptions", "TfrmVIPChangePass"})
        EXPECT_TRUE(FormRegistry::instance().contains(name)) << name;
    for (const PosListEntry& e : posListEntries()) {
        SCOPED_TRACE(e.className.toStdString());
        EXPECT_TRUE(FormRegistry::instance().contains(e.className));
        auto form = list(e.className);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->qryBaseData().Active());
        EXPECT_EQ(form->KeyField.toLower(), form->DetailDialog()->member().keyField.toLower());
        EXPECT_EQ(form->DetailDialog()->objectName(), e.className + "Detail");
        for (const char* tool : {"acSearch", "acPrint", "acExport"})
            EXPECT_EQ(form->action(tool)->isVisible(), e.fullTools) << tool;
        EXPECT_TRUE(form->action("acNew")->isEnabled());
    }
    EXPECT_TRUE(m_msgs.shown.isEmpty()) << m_msgs.lastText().toStdString();
}

// A new cashier through the list: trimmed password and confirmation agree, the hash is stored. Edited
// later without retyping, the stored hash stays.
TEST_P(PosFormsTest, CashierDialogHashesOnceAndKeepsAStoredPassword) {
    auto form = list("TfrmPosOperator");
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            auto* cashier = qobject_cast<TfrmPosOperatorDetail*>(&dlg);
            ASSERT_TRUE(cashier);
            EXPECT_FALSE(dlg.editor("dbchIsAdmin")->isVisibleTo(&dlg));
            EXPECT_EQ(cashier->dbePass()->echoMode(), QLineEdit::Password);
            type(dlg.editor("dbeCode"), "001");
            type(dlg.editor("dbeName"), "甲");
            type(cashier->dbePass(), "123 ");
            type(cashier->edtPass2(), "124");
            EXPECT_FALSE(dlg.acSaveExecute().ok());
            EXPECT_EQ(m_msgs.lastText(), QString("密码与确认密码不一致！"));
            type(cashier->edtPass2(), " 123");
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
            // Ready for the next cashier, with empty password edits.
            EXPECT_TRUE(cashier->dbePass()->text().isEmpty());
        },
        [&] { form->acNewExecute(); });
    const QString hash = m_conn->scalar("SELECT Password FROM PosOperator WHERE Code = '001'").toString();
    EXPECT_TRUE(CheckCashierPassword(*m_conn, "001", "123"));

    ASSERT_TRUE(form->qryBaseData().Locate("Code", "001"));
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            auto* cashier = qobject_cast<TfrmPosOperatorDetail*>(&dlg);
            ASSERT_TRUE(cashier);
            EXPECT_TRUE(cashier->dbePass()->text().isEmpty()); // the hash is never shown
            EXPECT_EQ(cashier->dbePass()->placeholderText(), QString("不修改"));
            type(dlg.editor("dbeName"), "乙");
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
        },
        [&] { form->acEditExecute(); });
    EXPECT_EQ(m_conn->scalar("SELECT Password FROM PosOperator WHERE Code = '001'").toString(), hash);
    EXPECT_EQ(m_conn->scalar("SELECT Name FROM PosOperator WHERE Code = '001'").toString(), QString("乙"));
}

// The card dialog: the balance only for a stored-value card, the rate only for "自定义折扣" and cleared
// when another discount type is chosen; the state box writes "有效"/"无效".
TEST_P(PosFormsTest, CardDialogEnablesBalanceAndRateByType) {
    auto form = list("TfrmVIPCards");
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            auto* card = qobject_cast<TfrmVIPCardsDetail*>(&dlg);
            ASSERT_TRUE(card);
            QWidget* amount = dlg.editor("dbeAmount");
            QWidget* rate = dlg.editor("dbeDiscount");
            auto* state = qobject_cast<QCheckBox*>(dlg.editor("chkCardState"));
            ASSERT_TRUE(state);
            EXPECT_TRUE(state->isChecked());
            EXPECT_FALSE(amount->isEnabled());
            card->cmbCardType()->setCurrentText("储值卡");
            EXPECT_TRUE(amount->isEnabled());
            card->cmbCardType()->setCurrentText("普通卡");
            EXPECT_FALSE(amount->isEnabled());
            EXPECT_EQ(dlg.dtsBaseData().FieldByName("Amount").AsFloat(), 0.0);

            EXPECT_FALSE(rate->isEnabled());
            card->cmbDiscountType()->setCurrentText("自定义折扣");
            EXPECT_TRUE(rate->isEnabled());
            type(rate, "90");
            card->cmbDiscountType()->setCurrentText("会员价消费");
            EXPECT_FALSE(rate->isEnabled());
            EXPECT_TRUE(dlg.dtsBaseData().FieldByName("Discount").IsNull());
            EXPECT_TRUE(qobject_cast<QLineEdit*>(rate)->text().isEmpty());

            state->click();
            type(dlg.editor("dbeCardNo"), "V9");
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
        },
        [&] { form->acNewExecute(); });
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM B_VIPCards WHERE CardNo = 'V9' AND CardType = '普通卡' AND "
                             "DiscountType = '会员价消费' AND Discount IS NULL AND CardState = '无效' AND "
                             "Amount = 0")
                  .toInt(),
              1);
}

// Moving between cashiers saves the one left once any box has changed (loading ticks count), so rows
// deleted behind the form's back come back as loaded; unticking all and moving on deletes them all;
// leaving saves the last one.
TEST_P(PosFormsTest, RightsFormSavesOnMovingAndOnExit) {
    for (int id = 1; id <= 3; ++id)
        run("INSERT INTO PosOperator (OperatorId, Code, Name, Password) VALUES (:id, :c, :n, '')",
            {{"id", id}, {"c", QString("00%1").arg(id)}, {"n", QString("收银员%1").arg(id)}});
    run("INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 1), (1, 2), (2, 3), (2, 9)");
    TfrmPosRightSet form;
    init(form);
    ASSERT_EQ(form.dtsOperator().RecordCount(), 3);
    EXPECT_TRUE(form.rightBox(1)->isChecked());
    EXPECT_TRUE(form.rightBox(2)->isChecked());
    EXPECT_FALSE(form.rightBox(3)->isChecked());
    EXPECT_TRUE(form.modified()); // loading ticked boxes

    run("DELETE FROM PosOperatorRight WHERE OperatorId = 1");
    DBGrid* grid = form.grdPosOperator();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(form.dtsOperator().FieldByName("OperatorId").AsInteger(), 2);
    EXPECT_EQ(rights(1), (QList<int>{1, 2})); // rewritten as loaded, no click needed
    EXPECT_TRUE(form.rightBox(3)->isChecked());
    EXPECT_TRUE(form.rightBox(9)->isChecked());
    EXPECT_FALSE(form.rightBox(1)->isChecked());

    form.rightBox(3)->click();
    form.rightBox(9)->click();
    ASSERT_TRUE(form.dtsOperator().Next());
    EXPECT_TRUE(rights(2).isEmpty());
    form.rightBox(10)->click();
    form.btnExitClick();
    EXPECT_EQ(rights(3), QList<int>{10});
    EXPECT_EQ(rights(1), (QList<int>{1, 2}));
}

// All empty: sixteen rows, six empty and ten "否"; the numeric edits drop every key but digits; a second
// showing reads what was written.
TEST_P(PosFormsTest, OptionsFormWritesSixteenRowsAndTakesDigitsOnly) {
    TfrmPosOptions form;
    init(form);
    ASSERT_TRUE(form.btnOKClick());
    EXPECT_EQ(count("SELECT count(*) FROM PosOptions"), 16);
    EXPECT_EQ(count("SELECT count(*) FROM PosOptions WHERE OptionValue = ''"), 6);
    EXPECT_EQ(count("SELECT count(*) FROM PosOptions WHERE OptionValue = '否'"), 10);

    TfrmPosOptions again;
    init(again);
    for (const char* control : {"edtDigit", "edtPointRate"}) {
        SCOPED_TRACE(control);
        keys(again.edit(control), "1a.2-3");
        EXPECT_EQ(again.edit(control)->text(), QString("123"));
    }
    type(again.edit("edtHeader1"), " 欢迎 ");
    again.box("chkVIPCard")->setChecked(true);
    ASSERT_TRUE(again.btnOKClick());
    EXPECT_EQ(m_conn->scalar("SELECT OptionValue FROM PosOptions WHERE OptionName = 'Header1'").toString(),
              QString(" 欢迎 "));
    EXPECT_EQ(m_conn->scalar("SELECT OptionValue FROM PosOptions WHERE OptionName = 'Digit'").toString(),
              QString("123"));

    TfrmPosOptions third;
    init(third);
    EXPECT_TRUE(third.box("chkVIPCard")->isChecked());
    EXPECT_FALSE(third.box("chkBillNo")->isChecked());
    EXPECT_EQ(third.edit("edtPointRate")->text(), QString("123"));
}

TEST_P(PosFormsTest, ChangePassFormChangesANeverSetPassword) {
    run("INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType) VALUES (1, 'V1', '储值卡', '会员价消费')");
    TfrmVIPChangePass form;
    init(form);
    type(form.edtVIPCardNo(), "V1");
    type(form.edtOldPass(), "x");
    type(form.edtNewPass(), "5");
    type(form.edtNewPass2(), "5");
    EXPECT_FALSE(form.btnOKClick());
    EXPECT_EQ(m_msgs.lastText(), QString("原密码不正确！"));
    type(form.edtOldPass(), "");
    EXPECT_TRUE(form.btnOKClick());
    EXPECT_TRUE(CheckCardPassword(*m_conn, "V1", "5"));
}
