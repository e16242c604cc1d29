// The other stock in/out and client purchase forms: the direction shown with the type, what a
// registration leaves out, and the standard templates of these and the cash bills shipped as system data.
#include "tst_bill_form_fixture.h"

#include "bills/engine/HeadLookup.h"
#include "bills/forms/LookupEdit.h"
#include "cash/forms/CashTemplates.h"
#include "db/DataSet.h"
#include "stock/forms/TfrmClientBuy.h"
#include "stock/forms/TfrmStockInOut.h"
#include "stock/forms/TfrmStockInOutTemplates.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace jxc::test {

class StockInOutFormTests : public BillFormTest {};
JXC_INSTANTIATE_BACKENDS(StockInOutFormTests);

TEST_P(StockInOutFormTests, TheTypeSwitchesDirectionAndCaption) {
    auto form = open<TfrmStockInOut>();
    form->action("acNew")->trigger();
    struct Case {
        const char* code; // of the type typed in
        const char* ioType;
        const char* label;
    };
    const Case cases[] = {{"001", "入库类", "发货单位："},
                          {"003", "出库类", "收货单位："},
                          {"404", "", "收发货单位："}, // no such type: none
                          {"004", "入库类", "发货单位："}};
    for (const Case& c : cases) {
        form->headLookups()->run(*headLookupSpec(10), c.code, &m_selection);
        EXPECT_EQ(form->dbeIOType()->text(), c.ioType) << c.code;
        EXPECT_EQ(form->Label9()->text(), c.label) << c.code;
    }
    EXPECT_FALSE(form->dbeIOType()->isEnabled());
}

TEST_P(StockInOutFormTests, ARegistrationOnlyRecords) {
    run("insert into B_Client(ClientId,Code,Name,IsUsed) values(1,'K01','客户甲',1),(2,'K02','旧经销商',0)");
    auto form = open<TfrmClientBuy>();
    for (const char* hidden : {"acSearch", "acPrint", "acMakeRed"})
        EXPECT_FALSE(form->action(hidden)->isVisible()) << hidden;
    form->action("acNew")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), form->dbeClientName());

    HeadLookups& lookups = *form->headLookups();
    const auto dealer = headLookupSpec(13);
    EXPECT_FALSE(lookups.run(*dealer, "K02", &m_selection)) << "a dealer no longer in use";
    EXPECT_TRUE(form->dtsMaster()->FieldByName("DealerID").IsNull());
    EXPECT_TRUE(lookups.run(*dealer, "K01", &m_selection));
    EXPECT_EQ(form->dtsMaster()->FieldByName("DealerID").AsInteger(), 1);
}

// The templates shipped as system data are those the bills make: a change of the bills' templates or of
// the default layout that is not carried into the data file fails here. With JXC_TEMPLATES_OUT set the
// file's expected text is written there.
TEST_P(StockInOutFormTests, ShippedStandardTemplatesAreTheGeneratedOnes) {
    QList<QPair<QString, printing::BillTemplateSpec>> specs{
        {QStringLiteral("frmStockInOut"), stockInOutTemplateSpec()}};
    for (const QString& module : cashTemplateModules())
        specs.append({module, cashTemplateSpec(module)});
    expectShippedTemplates(
        QStringLiteral(
            "-- The standard print templates of the other stock in/out, expense, other income and bank\n"
            "-- transfer bills, as the bills make them (DefaultTemplates::bill over their template\n"
            "-- descriptions); a test regenerates them and compares.\n"),
        specs);
}

} // namespace jxc::test
