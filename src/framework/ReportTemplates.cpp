/*
 * Keeps one module's report templates in M_Report, through a Connection and that module's id.
 * Reads return rows without their bytes (list, row, findByName) or only the bytes (loadBytes).
 * Writes are single bound statements, and where exactly one row must change, lastRowsAffected
 * decides success. add and rename trim the name and call nameIsFree first, which tells the user
 * when the name is taken. remove and ensureStandard treat the template named
 * DefaultTemplates::kStandardName specially, and importFile and exportFile move bytes between
 * files through add and loadBytes.
 */
#include "ReportTemplates.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "printing/DefaultTemplates.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace jxc {

namespace {

// The column order that readRow's indexes 0, 1 and 2 rely on; list and row both select it.
const QString kColumns = QStringLiteral("RptId, ModuleId, RptName");

ReportTemplateRow readRow(const QSqlQuery& q) {
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
}

} // namespace

ReportTemplates::ReportTemplates(Connection& conn, QString moduleId)
    : m_conn(conn), m_moduleId(std::move(moduleId)) {}

std::optional<QList<ReportTemplateRow>> ReportTemplates::list() const {
    auto q = m_conn.query(
        QStringLiteral("SELECT %1 FROM M_Report WHERE ModuleId = :m ORDER BY RptId").arg(kColumns),
        {{QStringLiteral("m"), m_moduleId}});
    // A failed query gives nullopt, while a module without templates gives an empty list, so
    // callers can tell the two apart.
    if (!q) return std::nullopt;
    QList<ReportTemplateRow> rows;
    while (q->next())
        rows.append(readRow(*q));
    return rows;
}

std::optional<ReportTemplateRow> ReportTemplates::row(int rptId) const {
    // No row and a failed query both give nullopt here; the module is not filtered, so remove
    // compares moduleId itself.
    auto q = m_conn.query(QStringLiteral("SELECT %1 FROM M_Report WHERE RptId = :id").arg(kColumns),
                          {{QStringLiteral("id"), rptId}});
    if (!q || !q->next()) return std::nullopt;
    return readRow(*q);
}

std::optional<QByteArray> ReportTemplates::loadBytes(int rptId) const {
    auto q = m_conn.query(QStringLiteral("SELECT RptData FROM M_Report WHERE RptId = :id"),
                          {{QStringLiteral("id"), rptId}});
    if (!q || !q->next()) return std::nullopt;
    return q->value(0).toByteArray();
}

// A missing row yields an invalid value that toInt() turns into 0, which is why 0 means none.
int ReportTemplates::findByName(const QString& name) const {
    return m_conn
        .scalar(QStringLiteral("SELECT RptId FROM M_Report WHERE ModuleId = :m AND RptName = :n"),
                {{QStringLiteral("m"), m_moduleId}, {QStringLiteral("n"), name}})
        .toInt();
}

bool ReportTemplates::nameIsFree(const QString& name, int exceptId) const {
    const int id = findByName(name);
    // exceptId lets a row keep its own name: rename(7, "A") when row 7 is already called A finds 7
    // and passes; add passes 0, so any match refuses.
    if (id == 0 || id == exceptId) return true;
    ShowMsg(QStringLiteral("报表名称[%1]已经存在，请换一个名称！ ").arg(name), MsgKind::Info);
    return false;
}

int ReportTemplates::add(const QString& name, const QByteArray& bytes) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !nameIsFree(trimmed, 0)) return 0;
    auto q = m_conn.query(
        QStringLiteral("INSERT INTO M_Report (ModuleId, RptName, RptData) VALUES (:m, :n, :d) "
                       "RETURNING RptId"),
        {{QStringLiteral("m"), m_moduleId}, {QStringLiteral("n"), trimmed}, {QStringLiteral("d"), bytes}});
    if (!q || !q->next()) return 0;
    return q->value(0).toInt();
}

bool ReportTemplates::saveBytes(int rptId, const QByteArray& bytes) {
    // Requiring one affected row turns an RptId that no longer exists into false instead of a
    // silent success.
    return m_conn.exec(QStringLiteral("UPDATE M_Report SET RptData = :d WHERE RptId = :id"),
                       {{QStringLiteral("d"), bytes}, {QStringLiteral("id"), rptId}}) &&
           m_conn.lastRowsAffected() == 1;
}

bool ReportTemplates::rename(int rptId, const QString& newName) {
    const QString trimmed = newName.trimmed();
    if (trimmed.isEmpty() || !nameIsFree(trimmed, rptId)) return false;
    // ModuleId in the WHERE clause makes another module's RptId change no row, so the row count
    // check returns false.
    return m_conn.exec(QStringLiteral("UPDATE M_Report SET RptName = :n WHERE RptId = :id AND ModuleId = :m"),
                       {{QStringLiteral("n"), trimmed},
                        {QStringLiteral("id"), rptId},
                        {QStringLiteral("m"), m_moduleId}}) &&
           m_conn.lastRowsAffected() == 1;
}

bool ReportTemplates::remove(int rptId, const std::function<bool()>& confirm) {
    const auto current = row(rptId);
    // Only rows of this module get past here; a missing row ends without a message.
    if (!current || current->moduleId != m_moduleId) return false;
    if (current->rptName == printing::DefaultTemplates::kStandardName) {
        ShowMsg(QStringLiteral("报表[标准样式]不允许删除！ "), MsgKind::Info);
        return false;
    }
    if (confirm && !confirm()) return false;
    // The name is checked again in the statement: a rename by another desktop must not slip through.
    return m_conn.exec(QStringLiteral("DELETE FROM M_Report WHERE RptId = :id AND RptName <> :std"),
                       {{QStringLiteral("id"), rptId},
                        {QStringLiteral("std"), printing::DefaultTemplates::kStandardName}}) &&
           m_conn.lastRowsAffected() == 1;
}

int ReportTemplates::importFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("读取文件[%1]失败：%2").arg(path, file.errorString()), MsgKind::Error);
        return 0;
    }
    // The bytes go through add, so its trimming, name check and messages apply to the file's name.
    return add(QFileInfo(path).fileName(), file.readAll());
}

bool ReportTemplates::exportFile(int rptId, const QString& path) const {
    const auto bytes = loadBytes(rptId);
    if (!bytes) return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        ShowMsg(QStringLiteral("写入文件[%1]失败：%2").arg(path, file.errorString()), MsgKind::Error);
        return false;
    }
    return true;
}

bool ReportTemplates::ensureStandard(const QByteArray& bytes) {
    if (findByName(printing::DefaultTemplates::kStandardName) != 0) return true;
    // A 0 from findByName is also what a failed read gives, so the connection's error tells a
    // missing template from a database failure.
    if (m_conn.lastError().isError()) return false;
    // With a unique constraint on (ModuleId, RptName), a row added meanwhile by another desktop
    // makes this a no-op that still returns true.
    return m_conn.exec(QStringLiteral("INSERT INTO M_Report (ModuleId, RptName, RptData) VALUES (:m, :n, :d) "
                                      "ON CONFLICT (ModuleId, RptName) DO NOTHING"),
                       {{QStringLiteral("m"), m_moduleId},
                        {QStringLiteral("n"), printing::DefaultTemplates::kStandardName},
                        {QStringLiteral("d"), bytes}});
}

} // namespace jxc
