// The standard print templates of the master-data lists: the system-data file is what the generator
// makes from the dictionary, and a fresh set holds one readable template per list.
#include "MasterDataTest.h"

#include "masterdata/MasterListTemplates.h"
#include "printing/TemplateSerializer.h"

#include <QFile>

using namespace jxc;
using jxc::test::MasterDataTest;

namespace {

// Resource copy of the generated SQL that the first test compares against the generator's output.
const QString kDataFile = QStringLiteral(":/jxc/data/system/303_M_Report_lists.sql");
// Set to the source path of the data file to write the generator's text there.
const char* kRegenerate = "JXC_REGENERATE_LIST_TEMPLATES";

// Gathers the text of every object in every band, in band order, so checks can search captions and
// field placeholders such as "[Code]" alike.
QStringList texts(const printing::ReportTemplate& tpl) {
    QStringList all;
    for (const printing::Band& band : tpl.bands)
        for (const printing::ReportObject& o : band.objects)
            all << o.text;
    return all;
}

} // namespace

class MasterListTemplatesTest : public MasterDataTest {};
JXC_INSTANTIATE_BACKENDS(MasterListTemplatesTest);

TEST_P(MasterListTemplatesTest, DataFileIsWhatTheGeneratorMakes) {
    const std::optional<QString> made = masterListTemplatesSql(*m_conn);
    ASSERT_TRUE(made) << error();
    QFile file(kDataFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(file.readAll());
    // The file is rewritten only when it differs and the variable is set. The check below still
    // fails on this run, so a second run is needed to pass against the rewritten file.
    if (stored != *made && qEnvironmentVariableIsSet(kRegenerate)) {
        QFile out(qEnvironmentVariable(kRegenerate));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(made->toUtf8());
    }
    EXPECT_EQ(stored, *made) << "the dictionary's columns changed: run this test with " << kRegenerate
                             << "=<source path of data/system/303_M_Report_lists.sql>";
}

TEST_P(MasterListTemplatesTest, FreshSetHasOneReadableTemplatePerList) {
    // Each list module must have a row named '标准样式' whose non-null bytes load as a template, and
    // it must be the module's only M_Report row.
    for (const QString& module : masterListModules()) {
        SCOPED_TRACE(module.toStdString());
        const QVariant bytes = m_conn->scalar(
            "SELECT RptData FROM M_Report WHERE ModuleId = :m AND RptName = '标准样式'", {{"m", module}});
        ASSERT_TRUE(bytes.isValid() && !bytes.isNull());
        QStringList errors;
        const std::optional<printing::ReportTemplate> tpl =
            printing::TemplateSerializer::load(bytes.toByteArray(), &errors);
        ASSERT_TRUE(tpl) << errors.join("; ").toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM M_Report WHERE ModuleId = :m", {{"m", module}}), 1);
        const QStringList all = texts(*tpl);
        // No object text may mention CPrice in any letter case.
        EXPECT_FALSE(all.filter("CPrice", Qt::CaseInsensitive).size()) << "the cost is never printed";
        // For the goods list, spot-checks a title, a column caption and the placeholder of the
        // Code field.
        if (module == "frmGoods") {
            EXPECT_TRUE(all.contains("货品资料"));
            EXPECT_TRUE(all.contains("货品编码"));
            EXPECT_TRUE(all.contains("[Code]"));
        }
    }
}
