#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace jxc {

class Connection;

// The edition code this program writes into new sets and requires of the sets it opens.
constexpr int kEditionCode = 1;

// One row of msdb.AccountSet.
struct AccountSetRow {
    int accSetId = 0;
    QString accSetName;
    QString dbName;
    QString sqlPath;
    int status = 0;
    bool isPos = false;
    bool preview = true; // listed in the chooser
};

// The rows of the account-set registry. Works whichever database is current ("msdb." names the
// registry on both backends). Failures give false or nullopt with the reason in conn.lastError(),
// which every call clears first, so "not found" and "failed" can be told apart.
class AccountRegistry {
public:
    explicit AccountRegistry(Connection& conn) : m_conn(conn) {}

    bool exists();
    // Every row ordered by AccSetID; hidden rows only when asked for.
    std::optional<QList<AccountSetRow>> list(bool includeHidden = true);
    std::optional<AccountSetRow> findById(int accSetId);
    std::optional<AccountSetRow> findByName(const QString& accSetName);
    // Database names are compared without regard to case, as the sets are stored.
    std::optional<AccountSetRow> findByDbName(const QString& dbName);
    // A row with this set name or this database name (any case).
    std::optional<AccountSetRow> findByNameOrDbName(const QString& accSetName, const QString& dbName);
    // The POS set other than the given one, if any.
    std::optional<AccountSetRow> otherPosSet(int accSetId);
    // Rows of the given edition.
    std::optional<int> countWithStatus(int status);

    // Registers a set (Preview 1); the new AccSetID in *newId.
    bool insert(const QString& accSetName, const QString& dbName, const QString& sqlPath, int status,
                bool isPos, int* newId = nullptr);
    bool setPreview(int accSetId, bool visible);
    bool setIsPos(int accSetId, bool isPos);
    bool setStatus(int accSetId, int status);
    bool removeByName(const QString& accSetName);

private:
    std::optional<AccountSetRow> findOne(const QString& where, const QVariantMap& params);
    bool update(const QString& column, int accSetId, int value);

    Connection& m_conn;
};

} // namespace jxc
