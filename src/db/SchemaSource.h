#pragma once

#include <QString>
#include <QStringList>

namespace jxc {

// Where the schema and system-data scripts of an account set are found: the program's built-in
// copy of data/ (a Qt resource), or a folder of the same layout (tests, tools).
//   schema/registry.sql            the registry table, in msdb
//   schema/version.sql             S_Version
//   schema/steps/NNN_*.sql         numbered migration steps, 001 first
//   schema/views.sql               the views, recreated after the steps
//   schema/procedures/*.sql        named statements ("-- @procedure", "-- @params")
//   system/*.sql                   system data, loaded in file-name order
class SchemaSource {
public:
    explicit SchemaSource(QString root);
    static SchemaSource builtIn();

    const QString& root() const { return m_root; }
    QString registryFile() const;
    QString versionFile() const;
    QString viewsFile() const;
    // The step files, step 1 first; empty with the reason when their numbers are not 1, 2, ... N.
    QStringList stepFiles(QString* error = nullptr) const;
    QStringList procedureFiles() const;
    QStringList systemDataFiles() const;
    QStringList demoDataFiles() const;

private:
    QStringList sqlFiles(const QString& folder) const;

    QString m_root;
};

} // namespace jxc
