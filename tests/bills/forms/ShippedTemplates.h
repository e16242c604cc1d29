#pragma once

#include "db/Connection.h"
#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace jxc::test {

// The standard templates a set holds must be those the bills make (DefaultTemplates::bill over each
// module's description): a change of the bills' templates or of the default layout that is not carried
// into the system-data file fails here. With JXC_TEMPLATES_OUT set the file's expected text (`header`
// and one row per module) is written there.
inline void expectShippedTemplates(Connection& conn, const QString& header, const QStringList& modules,
                                   const std::function<printing::BillTemplateSpec(const QString&)>& spec) {
    QString file = header;
    for (const QString& module : modules) {
        const QByteArray generated =
            printing::TemplateSerializer::save(printing::DefaultTemplates::bill(spec(module)));
        QString text = QString::fromUtf8(generated);
        text.replace(u'\'', QStringLiteral("''"));
        file += QStringLiteral("INSERT INTO M_Report (ModuleId, RptName, RptData)\nVALUES ('%1', '标准样式', "
                               "{TEXT_BYTES:'%2'})\nON CONFLICT (ModuleId, RptName) DO NOTHING;\n")
                    .arg(module, text);
        const QVariant stored = conn.scalar("select RptData from M_Report where ModuleId=:M and RptName=:N",
                                            {{"M", module}, {"N", QStringLiteral("标准样式")}});
        EXPECT_EQ(stored.toByteArray(), generated) << module.toStdString();
    }
    const QString out = qEnvironmentVariable("JXC_TEMPLATES_OUT");
    if (!out.isEmpty()) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.toUtf8());
    }
}

} // namespace jxc::test
