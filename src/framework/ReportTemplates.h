#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace jxc {

class Connection;

// One row of M_Report without its bytes.
struct ReportTemplateRow {
    int rptId = 0;
    QString moduleId;
    QString rptName;
};

// The report templates of one module in M_Report: the rows the print menu lists and the template
// manager edits. Every write is one statement with bound values. Refusals tell the user (ShowMsg) and
// return false; database failures return false with the reason in the connection's lastError().
class ReportTemplates {
public:
    ReportTemplates(Connection& conn, QString moduleId);

    const QString& moduleId() const { return m_moduleId; }

    // The module's templates by RptId; nullopt when the table cannot be read.
    std::optional<QList<ReportTemplateRow>> list() const;
    // A row of any module by its key; nullopt when there is none or on failure.
    std::optional<ReportTemplateRow> row(int rptId) const;
    // The template's bytes; nullopt when the row is gone or on failure.
    std::optional<QByteArray> loadBytes(int rptId) const;
    // The module's template of that name, 0 when there is none.
    int findByName(const QString& name) const;

    // A new template; its server-assigned RptId, 0 when refused (empty or taken name) or on failure.
    int add(const QString& name, const QByteArray& bytes);
    bool saveBytes(int rptId, const QByteArray& bytes);
    // Another module's template or a taken name is refused; the standard template may be renamed.
    bool rename(int rptId, const QString& newName);
    // The standard template "标准样式" is refused with "报表[标准样式]不允许删除！ "; then confirm (when
    // given) has the last word.
    bool remove(int rptId, const std::function<bool()>& confirm = {});

    // A new template from a file: the name is the file's name without its folder.
    int importFile(const QString& path);
    bool exportFile(int rptId, const QString& path) const;

    // Adds "标准样式" with these bytes when the module has none; true when it is there afterwards.
    // Two desktops adding it at once keep one row (the insert skips an existing name).
    bool ensureStandard(const QByteArray& bytes);

private:
    bool nameIsFree(const QString& name, int exceptId) const;

    Connection& m_conn;
    QString m_moduleId;
};

} // namespace jxc
