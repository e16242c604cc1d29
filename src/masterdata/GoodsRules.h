#pragma once

#include "MasterDelete.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace jxc {

class Connection;
class DataSet;

// Barcodes beginning with "24" are reserved for the weighing scales' labels.
bool BarcodeIsReserved(const QString& barcode);
// The extra-barcode list refuses such a row before it is posted, with the system's message.
void attachExtraBarcodeRule(DataSet& barcodes);

// The server procedure GoodsIsUsed: true when stored business data uses the goods item (its package
// rate and stock flag can then no longer change). nullopt on a database error.
std::optional<bool> GoodsIsUsed(Connection& conn, const QVariant& goodsId);

// Cost prices are shown only to operators with the right "CPrice" (system managers always).
bool CanSeeCostPrice(Connection& conn);
// The text of a cost price: "******" when hidden, else the number formatted "0.#####" (empty for null).
QString CostPriceText(const QVariant& value, bool visible);

// The goods list's delete: zero-quantity stock rows go first (they would block it), in the same
// transaction as the goods row, so a refused delete keeps them too.
DeleteOutcome DeleteGoods(Connection& conn, const QVariant& goodsId, const QString& moduleName);

// The goods list's grid entry mode on its data set (written row by row): checks before each post,
// a key for a new row, and each new row proposing the previous inserted row's values with the next code.
class GoodsGridEntry {
public:
    explicit GoodsGridEntry(Connection& conn) : m_conn(conn) {}
    // Hooks the data set's BeforePost, AfterPost, OnNewRecord and OnPostError; detach() takes them off.
    void attach(DataSet& ds);
    void detach();
    ~GoodsGridEntry() { detach(); }

    // The checks before a post; false (after the message) refuses it. A row without a key gets one.
    bool checkRow(DataSet& ds);
    void remember(const DataSet& ds);
    // Fills a new row from the remembered one; nothing before the first inserted row.
    void propose(DataSet& ds) const;

private:
    Connection& m_conn;
    DataSet* m_ds = nullptr;
    int m_beforePost = 0, m_afterPost = 0, m_onNew = 0, m_postError = 0;
    bool m_inserting = false;
    QString m_refusal; // why checkRow refused the post
    QHash<QString, QVariant> m_remembered;
};

} // namespace jxc
