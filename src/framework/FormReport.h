#pragma once

#include "printing/ReportInput.h"
#include "printing/ReportTemplate.h"

#include <QList>
#include <QPair>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jxc {

class Connection;
class DataSet;

// What a form prints with: its data sets as named sources (a list's rows or a bill's head as "Master",
// a bill's lines as "Detail"), the condition text, whether the company block is wanted, and the
// generator of the module's standard template (the stand-in for the form's report component and its
// data link). prepare() loads one template from M_Report and makes the input it prints from, the
// variables included, so a form's BeforePrintReport runs after them and may change or add to them.
class FormReport {
public:
    using StandardTemplate = std::function<printing::ReportTemplate()>;

    // The data set stays the form's; it is read when the template is laid out.
    void setDataSet(const QString& sourceName, DataSet* dataSet);
    QStringList sourceNames() const;
    // "查询条件" of the next print: the condition the form's rows were chosen by.
    void setCondition(const QString& text) { m_condition = text; }
    const QString& condition() const { return m_condition; }
    // Bills print their company block ([Company.CorpName] ...) from the account parameters.
    void setPrintsCompany(bool on) { m_printsCompany = on; }
    bool printsCompany() const { return m_printsCompany; }
    // Made into "标准样式" the first time the print menu finds the module without one.
    void setStandardTemplate(StandardTemplate generator) { m_standard = std::move(generator); }
    const StandardTemplate& standardTemplate() const { return m_standard; }

    // The sources and the variables "查询条件" and "操作员" (the designer's field list and preview).
    printing::ReportInput dataInput() const;

    // Loads template rptId and makes the input: the sources, the company block when wanted, and the
    // variables "查询条件" and "操作员". False with a message when the row is gone or its bytes are not
    // a template.
    bool prepare(Connection& conn, int rptId);
    printing::ReportTemplate& tpl() { return m_tpl; }
    printing::ReportInput& input() { return m_input; }

    // The company block of the open set's parameters, keyed as DefaultTemplates::companyFields().
    static QVariantMap companyBlock(Connection& conn, int accSetId);

private:
    QList<QPair<QString, DataSet*>> m_dataSets;
    QString m_condition;
    bool m_printsCompany = false;
    StandardTemplate m_standard;
    printing::ReportTemplate m_tpl;
    printing::ReportInput m_input;
};

} // namespace jxc
