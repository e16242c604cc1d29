/*
 * Runs one layout test per subdirectory of the golden directory. Each case is loaded, laid out,
 * and its primitives are dumped. The dump is compared with the stored one, and any non-empty diff
 * fails the test and is printed.
 */
#include "GoldenCase.h"

#include "printing/PrimitiveDump.h"
#include "printing/ReportLayout.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace jxc::printing;
using jxc::printing::test::GoldenCase;

namespace {

class LayoutGolden : public ::testing::TestWithParam<std::string> {};

// Regenerate after a deliberate change with JXC_UPDATE_GOLDEN=1, then read the diff before committing.
TEST_P(LayoutGolden, MatchesExpectedDump) {
    const GoldenCase c =
        GoldenCase::load(QStringLiteral(JXC_PRINTING_GOLDEN_DIR "/") + QString::fromStdString(GetParam()));
    const QString diff = c.check(PrimitiveDump::dump(ReportLayout::run(c.tpl, c.input)));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

// Names come from the directory's entries, excluding . and .. entries. Each name is also used as
// the test's parameter name, so directory names must be valid gtest names.
std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const QString& d :
         QDir(QStringLiteral(JXC_PRINTING_GOLDEN_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names.push_back(d.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutGolden, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });

} // namespace
