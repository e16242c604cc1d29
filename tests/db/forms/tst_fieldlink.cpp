// FieldLink: editors showing and writing the fields of a data set.
#include "ScriptedMessages.h"
#include "db/forms/FieldLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

class FieldLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.addField("Code", FieldType::String);
        ds.addField("TypeId", FieldType::String);
        ds.addField("IsUsed", FieldType::Integer);
        ds.addField("BillDate", FieldType::Date);
        ds.addField("Qty", FieldType::Integer);
        ds.addField("Price", FieldType::Float);
        ds.addField("Memo", FieldType::String);
        ASSERT_TRUE(ds.open());
        for (int i = 1; i <= 2; ++i) {
            ds.Append();
            ds.FieldByName("Code").setAsString(QString("C%1").arg(i));
            ds.FieldByName("TypeId").setAsString(QString("0%1").arg(i));
            ds.FieldByName("IsUsed").setAsInteger(i % 2);
            ds.FieldByName("BillDate").setAsDate(QDate(2024, 6, i));
            ds.FieldByName("Qty").setAsInteger(i * 10);
            ds.FieldByName("Price").setAsFloat(i * 1.5);
            ds.FieldByName("Memo").setAsString(QString("memo %1").arg(i));
            ds.Post();
        }
        ds.First();
        combo.addItem("五金", "01");
        combo.addItem("食品", "02");
        date.setSpecialValueText(" ");
        date.setMinimumDate(QDate(1900, 1, 1));
        for (auto [w, name] : std::initializer_list<std::pair<QWidget*, const char*>>{{&code, "Code"},
                                                                                      {&combo, "typeid"},
                                                                                      {&check, "IsUsed"},
                                                                                      {&date, "BillDate"},
                                                                                      {&spin, "Qty"},
                                                                                      {&dspin, "Price"},
                                                                                      {&memo, "Memo"}})
            new FieldLink(&ds, name, w);
    }

    jxc::test::ScriptedMessages messages;
    DataSet ds;
    QLineEdit code;
    QComboBox combo;
    QCheckBox check;
    QDateEdit date;
    QSpinBox spin;
    QDoubleSpinBox dspin;
    QPlainTextEdit memo;
};

} // namespace

TEST_F(FieldLinkTest, EditorsShowTheCurrentRowAndFollowScrolling) {
    EXPECT_EQ(code.text(), "C1");
    EXPECT_EQ(combo.currentText(), "五金");
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(date.date(), QDate(2024, 6, 1));
    EXPECT_EQ(spin.value(), 10);
    EXPECT_DOUBLE_EQ(dspin.value(), 1.5);
    EXPECT_EQ(memo.toPlainText(), "memo 1");
    ds.Next();
    EXPECT_EQ(code.text(), "C2");
    EXPECT_EQ(combo.currentText(), "食品");
    EXPECT_FALSE(check.isChecked());
    EXPECT_EQ(date.date(), QDate(2024, 6, 2));
    EXPECT_EQ(spin.value(), 20);
    EXPECT_EQ(memo.toPlainText(), "memo 2");
    ds.Append();
    EXPECT_EQ(code.text(), "");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(date.date(), date.minimumDate()) << "no date shows the special text";
    ds.Cancel();
    EXPECT_EQ(code.text(), "C2");
}

TEST_F(FieldLinkTest, EditsWriteBackInEditState) {
    code.setText("NEW");
    Q_EMIT code.textEdited("NEW");
    EXPECT_EQ(ds.State(), DataSetState::Edit) << "typing puts the data set in edit state";
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "C1") << "a line edit writes when editing finishes";
    combo.setCurrentIndex(1);
    check.setChecked(false);
    date.setDate(QDate(2025, 1, 2));
    spin.setValue(7);
    dspin.setValue(2.25);
    memo.setPlainText("long text");
    EXPECT_EQ(code.text(), "NEW") << "other fields' writes leave pending input alone";
    ASSERT_TRUE(ds.Post()) << "posting takes the pending line-edit input first";
    EXPECT_EQ(ds.FieldByName("Code").AsString(), "NEW");
    EXPECT_EQ(ds.FieldByName("TypeId").AsString(), "02");
    EXPECT_EQ(ds.FieldByName("IsUsed").AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName("BillDate").asDate(), QDate(2025, 1, 2));
    EXPECT_EQ(ds.FieldByName("Qty").AsInteger(), 7);
    EXPECT_DOUBLE_EQ(ds.FieldByName("Price").AsFloat(), 2.25);
    EXPECT_EQ(ds.FieldByName("Memo").AsString(), "long text");

    date.setDate(date.minimumDate());
    EXPECT_TRUE(ds.FieldByName("BillDate").IsNull());
    ds.Cancel();
    EXPECT_EQ(date.date(), QDate(2025, 1, 2)) << "cancel shows the row's values again";
}

TEST_F(FieldLinkTest, RefusedValuesAreReportedAndReadOnlyFollowsTheField) {
    ds.FieldByName("Qty").OnValidate.attach([](Field& f) {
        if (f.AsInteger() > 100) f.refuse("数量太大");
    });
    spin.setMaximum(1000);
    spin.setValue(500);
    EXPECT_EQ(messages.lastText(), "数量太大");
    EXPECT_EQ(spin.value(), 10) << "the editor shows the kept value";
    EXPECT_EQ(ds.FieldByName("Qty").AsInteger(), 10);
    ds.Cancel();

    ds.FieldByName("Code").setReadOnly(true);
    EXPECT_TRUE(code.isReadOnly());
    EXPECT_FALSE(memo.isReadOnly());
    ds.setLockType(ltReadOnly);
    ds.Next();
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_FALSE(check.isEnabled());
    check.setChecked(true); // a program toggling a disabled box still cannot write
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("IsUsed").AsInteger(), 0);
}
