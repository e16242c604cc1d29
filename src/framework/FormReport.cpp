/*
 * Collects a form's data sets, condition text and company flag into report input, and loads a
 * template by id. setDataSet keeps one entry per source name compared ignoring case, and dataInput
 * wraps each non-null data set in a DataSetReportSource and adds the condition and operator
 * variables. prepare must succeed before tpl() and input() hold the chosen template and its input;
 * when it fails they keep what they held before.
 */
#include "FormReport.h"

#include "DataSetReportSource.h"
#include "ReportTemplates.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"

namespace jxc {

using printing::DefaultTemplates;

// Replacing in place keeps the source's position and the spelling it was first given.
void FormReport::setDataSet(const QString& sourceName, DataSet* dataSet) {
    for (auto& entry : m_dataSets)
        if (entry.first.compare(sourceName, Qt::CaseInsensitive) == 0) {
            entry.second = dataSet;
            return;
        }
    m_dataSets.append({sourceName, dataSet});
}

QStringList FormReport::sourceNames() const {
    QStringList names;
    for (const auto& entry : m_dataSets)
        names << entry.first;
    return names;
}

printing::ReportInput FormReport::dataInput() const {
    printing::ReportInput input;
    for (const auto& [name, dataSet] : m_dataSets)
        if (dataSet) input.addSource(name, std::make_shared<DataSetReportSource>(*dataSet));
    input.setVariable(DefaultTemplates::kConditionVariable, m_condition);
    input.setVariable(DefaultTemplates::kOperatorVariable, workingState().operatorName);
    return input;
}

bool FormReport::prepare(Connection& conn, int rptId) {
    ReportTemplates store(conn, {});
    const auto row = store.row(rptId);
    // The bytes are read only when the row exists, so a missing row and missing bytes take the
    // same path.
    const auto bytes = row ? store.loadBytes(rptId) : std::nullopt;
    if (!bytes) {
        // A database error's own description is shown when there is one; otherwise the row is
        // taken to be gone.
        ShowMsg(conn.lastError().isError() ? conn.lastError().description
                                           : QStringLiteral("该报表已经不存在，请重新选择！ "),
                MsgKind::Warning);
        return false;
    }
    QStringList errors;
    auto tpl = printing::TemplateSerializer::load(*bytes, &errors);
    if (!tpl) {
        // Every loader error is listed, joined with full-width semicolons, under the report's
        // name.
        ShowMsg(QStringLiteral("报表[%1]不能装入：%2").arg(row->rptName, errors.join(u'；')), MsgKind::Error);
        return false;
    }
    m_tpl = std::move(*tpl);
    m_tpl.name = row->rptName; // the title of the preview and of the print job
    m_input = dataInput();
    // Set after dataInput() so the company block joins the freshly made input.
    if (m_printsCompany) m_input.setCompany(companyBlock(conn, workingState().accSetId));
    return true;
}

QVariantMap FormReport::companyBlock(Connection& conn, int accSetId) {
    QVariantMap block;
    const QStringList fields = DefaultTemplates::companyFields();
    // Each key starts as an empty string, so a missing account row or a failed query still yields
    // every field.
    for (const QString& field : fields)
        block.insert(field, QString());
    auto q = conn.query(
        QStringLiteral("SELECT %1 FROM S_AccountInfo WHERE AccountId = :id").arg(fields.join(u", ")),
        {{QStringLiteral("id"), accSetId}});
    if (q && q->next())
        for (int i = 0; i < fields.size(); ++i)
            block.insert(fields.at(i), q->value(i).toString());
    return block;
}

} // namespace jxc
