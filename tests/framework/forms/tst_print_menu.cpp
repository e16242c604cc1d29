// The print menu of a form and the template manager: items named after the templates' keys, printing
// with the chosen template (preview or not by the parameter as it stands at print time, with the
// variables every template may use), the standard template made from the form's columns, and the
// manager's new, edit, delete, import, export and rename. The printer and the modal dialogs are seams.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "db/DataSet.h"
#include "db/WorkingState.h"
#include "framework/FormReport.h"
#include "framework/ReportTemplates.h"
#include "framework/forms/DialogBase.h"
#include "framework/forms/PrintMenu.h"
#include "framework/forms/frmInputRptName.h"
#include "framework/forms/frmReportEdit.h"
#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"
#include "printing/forms/ReportDesigner.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace jxc;
using jxc::printing::DefaultTemplates;
using jxc::test::AccountSetTest;

namespace {

// Several rounds of processEvents let events posted while earlier ones were handled (show, layout,
// activation) run too; a single round may not reach them.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// One record per call to the printer seam; rows is -1 when the input has no "Master" source.
struct Printed {
    QString title;
    bool preview = false;
    QVariant condition, operatorName, marker;
    int rows = -1;
};

// A list form: its rows as "Master", the condition it was opened with, and a BeforePrintReport that
// sees the variables already set.
class ListForm : public TfrmDialogBase {
public:
    // The module code is the key the templates are stored under, so the tests add templates under
    // the same code. Two rows are appended, so a print that reaches this dataset reports rows ==
    // 2.
    ListForm() {
        setModuleCode("frmGoodsList");
        rows.addField("Code", FieldType::String, 10);
        rows.addField("Name", FieldType::String, 20);
        rows.open();
        // Structured bindings over pairs of const char*; the names are turned into QString with
        // fromUtf8.
        for (const auto& [code, name] : {std::pair{"01", "铅笔"}, std::pair{"02", "橡皮"}}) {
            rows.Append();
            rows.FieldByName("Code").setAsString(code);
            rows.FieldByName("Name").setAsString(QString::fromUtf8(name));
            rows.Post();
        }
        report().setDataSet(DefaultTemplates::kMasterSource, &rows);
        report().setCondition("名称 like '%笔%'");
    }
    // Counts calls and reads the operator variable at call time. It also sets a marker that the
    // printer seam records, which shows this hook runs after the variables are set and before
    // printing.
    void BeforePrintReport() override {
        ++beforePrint;
        sawOperator = report().input().variable("操作员").toString();
        report().input().setVariable("标记", "已准备");
    }
    DataSet rows;
    int beforePrint = 0;
    QString sawOperator;
};

// Serialized list template with two columns. It is the default bytes for addTemplate and the
// byte-exact reference in the copy test.
QByteArray listBytes() {
    return printing::TemplateSerializer::save(
        DefaultTemplates::list({"商品列表", {{"Code", "编号"}, {"Name", "名称"}}}));
}

} // namespace

class PrintMenuTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // If the base setup skipped or failed fatally, the seams are not installed and the
        // connection is not assigned.
        if (IsSkipped() || HasFatalFailure()) return;
        workingState().operatorName = "王五";
        // Replaces real printing: each print appends what it was given and reports success. The
        // lambda captures this, so TearDown must clear it.
        PrintMenu::setReportPrinter([this](const printing::ReportTemplate& tpl,
                                           const printing::ReportInput& input, bool preview, QWidget*) {
            printed.append({tpl.name, preview, input.variable("查询条件"), input.variable("操作员"),
                            input.variable("标记"),
                            input.source("Master") ? input.source("Master")->rowCount() : -1});
            return true;
        });
        form.AssignConnection(m_conn.get());
    }
    void TearDown() override {
        // Empty functions reset the static seams, so no later test calls lambdas that captured
        // this destroyed fixture.
        PrintMenu::setReportPrinter({});
        PrintMenu::setManagerRunner({});
        AccountSetTest::TearDown();
    }
    int addTemplate(const QString& module, const QString& name, const QByteArray& bytes = listBytes()) {
        // An id of 0 means the insert failed. EXPECT, not ASSERT, lets the test go on while still
        // printing the connection's error.
        const int id = ReportTemplates(*m_conn, module).add(name, bytes);
        EXPECT_NE(id, 0) << error();
        return id;
    }
    // Lists each action as "objectName:text", with separators as "-", so a whole menu compares as
    // one list.
    QStringList items() const {
        QStringList out;
        for (QAction* a : form.ppmPrint()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u':' + a->text());
        return out;
    }
    // Returns the first action with that object name, or null if none matches.
    QAction* menuItem(const QString& name) const {
        for (QAction* a : form.ppmPrint()->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    }

    WorkingStateGuard m_state;
    test::ScriptedMessages msgs;
    QList<Printed> printed;
    ListForm form;
};
JXC_INSTANTIATE_BACKENDS(PrintMenuTest);

// Template items are named "R" plus the row id and keep the order they were added in. Templates of
// other modules are left out. The menu always ends with a separator and "New", and rptIdOf gives 0
// for "New".
TEST_P(PrintMenuTest, MenuListsTheModulesTemplatesThenTheDesignerEntry) {
    form.BuildPrintMenu();
    EXPECT_EQ(items(), (QStringList{"-", "New:设计报表..."})) << "a module without templates";
    EXPECT_EQ(form.action("acPrint")->menu(), form.ppmPrint());

    const int a = addTemplate("frmGoodsList", "标准样式");
    const int b = addTemplate("frmGoodsList", "带条码");
    addTemplate("frmBuy", "别的模块");
    form.BuildPrintMenu();
    EXPECT_EQ(items(), (QStringList{QString("R%1:标准样式").arg(a), QString("R%1:带条码").arg(b), "-",
                                    "New:设计报表..."}));
    EXPECT_EQ(PrintMenu::rptIdOf(menuItem(QString("R%1").arg(b))), b);
    EXPECT_EQ(PrintMenu::rptIdOf(menuItem("New")), 0);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The preview flag is expected to be read at each print, not when the menu was built.
// BeforePrintReport runs once per print, so it runs twice here.
TEST_P(PrintMenuTest, PrintsWithTheChosenTemplateAndThePreviewSettingOfTheMoment) {
    addTemplate("frmGoodsList", "标准样式");
    const int b = addTemplate("frmGoodsList", "带条码");
    form.BuildPrintMenu();

    workingState().preview = true;
    menuItem(QString("R%1").arg(b))->trigger();
    workingState().preview = false; // changed in the parameters while the form stays open
    menuItem(QString("R%1").arg(b))->trigger();

    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].preview);
    EXPECT_FALSE(printed[1].preview);
    EXPECT_EQ(printed[0].title, "带条码");
    EXPECT_EQ(printed[0].condition.toString(), "名称 like '%笔%'");
    EXPECT_EQ(printed[0].operatorName.toString(), "王五");
    EXPECT_EQ(printed[0].marker.toString(), "已准备") << "BeforePrintReport runs before printing";
    EXPECT_EQ(form.sawOperator, "王五") << "and after the variables are set";
    EXPECT_EQ(printed[0].rows, 2);
    EXPECT_EQ(form.beforePrint, 2);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// acPrint prefers the template named 标准样式. With only one other template, that one prints.
TEST_P(PrintMenuTest, CtrlPPrintsTheStandardTemplate) {
    addTemplate("frmGoodsList", "带条码");
    form.action("acPrint")->trigger();
    ASSERT_EQ(printed.size(), 1) << "without a standard template the first one prints";
    EXPECT_EQ(printed[0].title, "带条码");

    addTemplate("frmGoodsList", "标准样式");
    form.action("acPrint")->trigger();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].title, "标准样式");
}

// Building the menu twice must leave exactly one stored standard template, so it is made only when
// missing. The three items are that template, the separator and "New".
TEST_P(PrintMenuTest, StandardTemplateIsMadeFromTheFormsColumnsOnce) {
    form.report().setStandardTemplate([] {
        return DefaultTemplates::list({"商品列表", {{"Code", "编号"}, {"Name", "名称"}}});
    });
    form.BuildPrintMenu();
    form.BuildPrintMenu();
    EXPECT_EQ(count("SELECT count(*) FROM M_Report WHERE ModuleId = 'frmGoodsList' AND RptName = '标准样式'"),
              1);
    ASSERT_EQ(items().size(), 3);
    EXPECT_TRUE(items()[0].endsWith(":标准样式"));
    form.action("acPrint")->trigger();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].title, "标准样式");
}

// The manager runner replaces the modal run of the template manager. In the aggregate, only the
// second prompt (openFile) is set, and it returns the file. Importing names the template after the
// file. After the runner returns, the menu is expected to hold the imported template.
TEST_P(PrintMenuTest, TemplatesAddedInTheManagerAreInTheMenuWhenItCloses) {
    QTemporaryDir dir;
    const QString file = dir.filePath("导入样式");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listBytes());
    }
    int shown = 0;
    PrintMenu::setManagerRunner([&](TfrmReportEdit& manager) {
        ++shown;
        EXPECT_EQ(manager.moduleCode(), "frmGoodsList");
        EXPECT_EQ(manager.connection(), m_conn.get());
        manager.setPrompts({nullptr, [&](QWidget*) { return file; }, nullptr, nullptr});
        manager.show();
        settle();
        EXPECT_EQ(manager.windowTitle(), "报表编辑");
        manager.acImportExecute();
        EXPECT_EQ(manager.currentRptName(), "导入样式");
        manager.close();
    });
    form.BuildPrintMenu();
    menuItem("New")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(printed.isEmpty());
    ASSERT_EQ(items().size(), 3);
    EXPECT_TRUE(items()[0].endsWith(":导入样式"));
}

// Drives the template manager directly with scripted prompts. askName takes names from a queue and
// returns an empty string when the queue is empty, which the tests treat as cancel. runDesigner
// records the bytes the designer opened with, can swap in replaceWith, and saves unless
// saveInDesigner is false.
class ReportEditTest : public PrintMenuTest {
protected:
    void SetUp() override {
        PrintMenuTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        manager.setModuleCode("frmGoodsList");
        manager.AssignConnection(m_conn.get());
        manager.setReportInput(form.report().dataInput());
        TfrmReportEdit::Prompts p;
        p.askName = [this](QWidget*, const QString& preset) {
            presets << preset;
            return names.isEmpty() ? QString() : names.takeFirst();
        };
        p.openFile = [this](QWidget*) { return chosenFile; };
        p.saveFile = [this](QWidget*, const QString& suggested) {
            suggestedFile = suggested;
            return chosenFile;
        };
        p.runDesigner = [this](printing::ReportDesigner& designer) {
            designed = designer.templateBytes();
            if (replaceWith) designer.setTemplate(*replaceWith);
            if (saveInDesigner) EXPECT_TRUE(designer.save());
        };
        manager.setPrompts(p);
    }
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < manager.grdList()->count(); ++i)
            out << manager.grdList()->item(i)->text();
        return out;
    }
    QByteArray bytesOf(const QString& name) {
        ReportTemplates store(*m_conn, "frmGoodsList");
        return store.loadBytes(store.findByName(name)).value_or("<none>");
    }

    TfrmReportEdit manager;
    QStringList names, presets;
    QString chosenFile, suggestedFile;
    QByteArray designed;
    bool saveInDesigner = true;
    std::optional<printing::ReportTemplate> replaceWith; // the user's design
};
JXC_INSTANTIATE_BACKENDS(ReportEditTest);

// The sequence relies on the queue order of names and answers. With an empty list, New does not
// ask and makes an empty template. With a current template, the answer chooses between a copy of
// its bytes and an empty one. A designer that does not save adds no row. A duplicate name shows
// the exists message, and no name does nothing.
TEST_P(ReportEditTest, NewStartsFromACopyOrEmptyAndTheDesignerSavesIntoTheRow) {
    manager.InitForm();
    names << "空白样式";
    manager.acNewExecute();
    EXPECT_TRUE(msgs.asked.isEmpty()) << "an empty list starts empty without asking";
    EXPECT_EQ(listed(), QStringList{"空白样式"});
    const auto empty = printing::TemplateSerializer::load(bytesOf("空白样式"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->bands.isEmpty());
    EXPECT_EQ(empty->name, "空白样式");

    const int standard = addTemplate("frmGoodsList", "标准样式");
    manager.refresh(standard);
    names << "副本";
    msgs.answer(true);
    manager.acNewExecute();
    EXPECT_EQ(msgs.asked, QStringList{"您要用 [标准样式] 作为模板吗？"});
    EXPECT_EQ(bytesOf("副本"), listBytes()) << "a copy of the current template";
    EXPECT_EQ(manager.currentRptName(), "副本");

    manager.selectRptId(standard);
    names << "另一个";
    msgs.answer(false);
    manager.acNewExecute();
    const auto other = printing::TemplateSerializer::load(bytesOf("另一个"));
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(other->bands.isEmpty()) << "No starts from an empty report";

    saveInDesigner = false;
    names << "不保存";
    manager.acNewExecute();
    EXPECT_EQ(listed(), (QStringList{"空白样式", "标准样式", "副本", "另一个"})) << "nothing saved, no row";

    names << "副本";
    manager.acNewExecute();
    EXPECT_EQ(msgs.lastText(), "报表名称[副本]已经存在，请换一个名称！ ");
    names.clear();
    const int rows = listed().size();
    manager.acNewExecute();
    EXPECT_EQ(listed().size(), rows) << "no name: nothing happens";
}

// The designer is expected to open the current row's bytes and save the new design into that same
// row, with id and list order unchanged.
TEST_P(ReportEditTest, EditSavesBackIntoTheCurrentRow) {
    const int id = addTemplate(
        "frmGoodsList", "带条码",
        printing::TemplateSerializer::save(DefaultTemplates::list({"旧标题", {{"Code", "编号"}}})));
    addTemplate("frmGoodsList", "标准样式");
    manager.InitForm();
    manager.selectRptId(id);
    const QByteArray before = bytesOf("带条码");
    replaceWith = DefaultTemplates::list({"新标题", {{"Name", "名称"}}});
    manager.acEditExecute();
    EXPECT_EQ(designed, before) << "the designer opens the current template";
    const auto saved = printing::TemplateSerializer::load(bytesOf("带条码"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->bands, replaceWith->bands) << "saved into the same row";
    EXPECT_EQ(listed(), (QStringList{"带条码", "标准样式"}));
    EXPECT_EQ(manager.currentRptId(), id);
}

// The standard template is refused without a question. Another template is deleted only on Yes.
// The single shown message is the refusal, so a successful delete shows nothing.
TEST_P(ReportEditTest, DeleteRefusesTheStandardTemplateAndAsksForOthers) {
    const int standard = addTemplate("frmGoodsList", "标准样式");
    const int other = addTemplate("frmGoodsList", "小票");
    manager.InitForm();
    manager.selectRptId(standard);
    manager.acDelExecute();
    EXPECT_EQ(msgs.lastText(), "报表[标准样式]不允许删除！ ");
    EXPECT_TRUE(msgs.asked.isEmpty());
    manager.selectRptId(other);
    msgs.answer(false);
    manager.acDelExecute();
    EXPECT_EQ(msgs.asked, QStringList{"您真的要删除该报表吗？ "});
    EXPECT_EQ(listed(), (QStringList{"标准样式", "小票"}));
    msgs.answer(true);
    manager.acDelExecute();
    EXPECT_EQ(listed(), QStringList{"标准样式"});
    EXPECT_EQ(msgs.shown.size(), 1);
}

// Rename rejects a name already in use, trims spaces, and keeps the id, even for the standard
// template. Export suggests the current name. Import takes the template's name from the file name
// and stores the bytes exactly as read. An empty chosen file cancels.
TEST_P(ReportEditTest, RenameImportAndExport) {
    const int standard = addTemplate("frmGoodsList", "标准样式");
    addTemplate("frmGoodsList", "小票", "ticket bytes\xff");
    manager.InitForm();
    manager.selectRptId(standard);
    names << "小票";
    manager.acRenameExecute();
    EXPECT_EQ(presets.last(), "标准样式") << "the prompt starts from the current name";
    EXPECT_EQ(msgs.lastText(), "报表名称[小票]已经存在，请换一个名称！ ");
    names << " 旧的标准 ";
    manager.acRenameExecute();
    EXPECT_EQ(listed(), (QStringList{"旧的标准", "小票"})) << "the standard template may be renamed";
    EXPECT_EQ(manager.currentRptId(), standard);

    QTemporaryDir dir;
    // Row 1 in list order is 小票, the template to export.
    manager.grdList()->setCurrentRow(1);
    chosenFile = dir.filePath("小票");
    manager.acExportExecute();
    EXPECT_EQ(suggestedFile, "小票");
    ASSERT_TRUE(QFile::rename(chosenFile, dir.filePath("小票2")));
    chosenFile = dir.filePath("小票2");
    manager.acImportExecute();
    EXPECT_EQ(listed(), (QStringList{"旧的标准", "小票", "小票2"}));
    EXPECT_EQ(manager.currentRptName(), "小票2");
    EXPECT_EQ(bytesOf("小票2"), QByteArray("ticket bytes\xff"));
    chosenFile.clear();
    manager.acImportExecute();
    EXPECT_EQ(listed().size(), 3) << "cancelled";
}

// Operator 02 is not a system manager and holds only right code 001 on frmBuy. With that right,
// the manager is expected to open, take the module's name as its title, disable every editing
// action and leave export enabled.
TEST_P(ReportEditTest, ButtonsFollowTheModulesRights) {
    run("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) VALUES (2, '02', '张三', '', "
        "0)");
    run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) VALUES ('02', 'frmBuy', '001')");
    workingState().operatorCode = "02";
    TfrmReportEdit buy;
    buy.setModuleCode("frmBuy");
    buy.AssignConnection(m_conn.get());
    buy.show();
    settle();
    EXPECT_FALSE(buy.noRight());
    EXPECT_EQ(buy.windowTitle(), "进货开单") << "the caller's module name";
    for (const char* name : {"acNew", "acEdit", "acDel", "acImport", "acRename"})
        EXPECT_FALSE(buy.action(name)->isEnabled()) << name;
    EXPECT_TRUE(buy.action("acExport")->isEnabled());
    EXPECT_EQ(buy.findChild<QToolButton*>("tbDel")->text(), "删除");
    buy.close();
}

// OK stores the trimmed text; Cancel leaves the name empty.
TEST(InputRptName, CaptionsAndTheTrimmedName) {
    TfrmInputRptName prompt;
    EXPECT_EQ(prompt.windowTitle(), "报表名称输入");
    EXPECT_EQ(prompt.findChild<QPushButton*>("spbOK")->text(), "确定");
    EXPECT_EQ(prompt.findChild<QPushButton*>("spbCancel")->text(), "取消");
    EXPECT_NE(prompt.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(prompt.findChild<QLabel*>()->text(), "报表名称：");
    prompt.edtRptName()->setText("  月报 ");
    prompt.findChild<QPushButton*>("spbOK")->click();
    EXPECT_EQ(prompt.rptName(), "月报");
    prompt.findChild<QPushButton*>("spbCancel")->click();
    EXPECT_EQ(prompt.rptName(), "");
}
