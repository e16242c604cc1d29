/*
 * Finds the schema and data scripts under one root, a Qt resource root for the built-in set, and
 * lists each group's .sql files sorted by name. stepFiles also requires the upgrade steps to be
 * numbered 001, 002 and onward without gaps.
 */
#include "SchemaSource.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace jxc {

SchemaSource::SchemaSource(QString root) : m_root(std::move(root)) {}

SchemaSource SchemaSource::builtIn() {
    return SchemaSource(QStringLiteral(":/jxc/data"));
}

QString SchemaSource::registryFile() const {
    return m_root + QStringLiteral("/schema/registry.sql");
}

QString SchemaSource::versionFile() const {
    return m_root + QStringLiteral("/schema/version.sql");
}

QString SchemaSource::viewsFile() const {
    return m_root + QStringLiteral("/schema/views.sql");
}

// Lists only plain files matching *.sql, sorted by name; a missing folder gives an empty list.
QStringList SchemaSource::sqlFiles(const QString& folder) const {
    const QDir dir(m_root + QLatin1Char('/') + folder);
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QStringList SchemaSource::stepFiles(QString* error) const {
    static const QRegularExpression stepName(QStringLiteral("^(\\d{3})_[A-Za-z0-9_]+\\.sql$"));
    const QStringList files = sqlFiles(QStringLiteral("schema/steps"));
    // Example: 001_base.sql followed by 003_more.sql fails at the second file, whose number 3 is
    // not its position 2. Any misnamed or misnumbered file makes the whole result empty, with the
    // error set.
    for (int i = 0; i < files.size(); ++i) {
        const auto m = stepName.match(QFileInfo(files.at(i)).fileName());
        if (!m.hasMatch() || m.captured(1).toInt() != i + 1) {
            if (error)
                *error =
                    QStringLiteral("帐套结构的升级步骤编号不连续：%1").arg(QFileInfo(files.at(i)).fileName());
            return {};
        }
    }
    if (files.isEmpty() && error) *error = QStringLiteral("找不到帐套结构文件：%1").arg(m_root);
    return files;
}

QStringList SchemaSource::procedureFiles() const {
    return sqlFiles(QStringLiteral("schema/procedures"));
}

QStringList SchemaSource::systemDataFiles() const {
    return sqlFiles(QStringLiteral("system"));
}

QStringList SchemaSource::demoDataFiles() const {
    return sqlFiles(QStringLiteral("demo"));
}

} // namespace jxc
