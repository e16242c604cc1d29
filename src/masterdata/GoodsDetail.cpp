/*
 * Drives the goods dialog. An AddEditRecord holds the goods row and calls back here through its
 * afterNewRow, validate, beforeWrite and afterWrite hooks. Three batch-mode data sets hold the
 * extra barcodes, the stock per store and the components. open and newGoods read those lists for a
 * goods id, or for the -1 key when the item is new, and open also works out whether the item is
 * used; validate relies on that flag later. save lets the record write the goods row, and
 * afterWrite then rewrites the barcode, stock and component tables from the lists.
 */
#include "GoodsDetail.h"

#include "GoodsRules.h"
#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "db/WorkingState.h"

#include <QSet>

namespace jxc {

namespace {

// Every row of ds, in order; the current row moves.
template <typename Fn> bool eachRow(DataSet& ds, Fn fn) {
    // First's result is only checked once, after which Eof ends the loop. An empty set returns
    // true without calling fn. The first false from fn stops the walk, leaves the current row
    // there and makes the result false.
    for (bool more = ds.First(); more && !ds.Eof(); ds.Next())
        if (!fn()) return false;
    return true;
}

// The GoodsId the lists are read with for a new item, so that they open with their columns and no
// rows; NextKeyValue hands out keys from 1 upward.
const QVariant kNoGoods = QVariant(qint64(-1));

} // namespace

GoodsDetail::GoodsDetail(Connection& conn, DataSet& goods, DataSet& barcodes, DataSet& stock,
                         DataSet& components)
    : m_conn(conn), m_barcodes(barcodes), m_stock(stock), m_components(components),
      m_record(conn, detailMember(MasterKind::Goods), goods) {
    // Runs for each new goods row; it also clears m_used so that a new item is never held to the
    // used-goods rule.
    m_record.afterNewRow = [this] {
        DataSet& row = m_record.row();
        row.FieldByName(QStringLiteral("IsStock")).setValue(1);
        row.FieldByName(QStringLiteral("IsUsed")).setValue(1);
        row.FieldByName(QStringLiteral("IsCombine")).setValue(0);
        m_used = false;
    };
    m_record.validate = [this](SaveResult& result) { return validate(result); };
    // A new row has nothing to lock yet. For an existing row, the self-assignment touches the
    // B_Goods row before the lists are rewritten.
    m_record.beforeWrite = [this] {
        if (m_record.editMode() == EditMode::emNew) return true;
        return m_conn.exec(QStringLiteral("update B_Goods set GoodsId=GoodsId where GoodsId=:GoodsId"),
                           {{QStringLiteral("GoodsId"), m_record.keyValue()}});
    };
    // Runs after the goods row is written, so keyValue is the key the lists are saved under.
    m_record.afterWrite = [this] { return writeLists(); };
    attachExtraBarcodeRule(m_barcodes);
}

bool GoodsDetail::open(const QString& dialogSql, const QVariant& goodsId, EditMode mode) {
    // The lists are loaded even when the record fails to open; the result is true only when both
    // steps succeed.
    const bool ok = m_record.open(dialogSql, goodsId, mode);
    const QVariant key = mode == EditMode::emNew ? kNoGoods : goodsId;
    // A failed check (nullopt) counts as used, so UnitRate and IsStock stay locked when the
    // database cannot answer.
    m_used = mode != EditMode::emNew && GoodsIsUsed(m_conn, goodsId).value_or(true);
    return loadLists(key) && ok;
}

bool GoodsDetail::newGoods() {
    if (!m_record.newRow()) return false;
    return loadLists(kNoGoods);
}

SaveResult GoodsDetail::save() {
    SaveResult result = m_record.save();
    if (result.ok()) loadLists(kNoGoods); // the record went on to a new goods item
    return result;
}

bool GoodsDetail::stockEditable() {
    // loadStock lists one row per B_Store row, so an empty stock set means no store exists.
    return !m_stock.IsEmpty() && IsSystemManager(m_conn, workingState().operatorCode);
}

// Each list is closed and set to batch-optimistic locking before it is reopened, so edits stay in
// memory until writeLists. Because of the short-circuit, components are not read when the barcodes
// fail, and stock is not read when either of them fails.
bool GoodsDetail::loadLists(const QVariant& goodsId) {
    const Params key{{QStringLiteral("GoodsId"), goodsId}};
    m_barcodes.Close();
    m_barcodes.setLockType(ltBatchOptimistic);
    m_components.Close();
    m_components.setLockType(ltBatchOptimistic);
    return m_barcodes.open(m_conn, QStringLiteral("select BarCode from B_BarCode where GoodsId=:GoodsId"),
                           key) &&
           m_components.open(
               m_conn,
               QStringLiteral("select a.CGoodsId,b.Code,b.Name,b.Unit1,a.Quantity from B_GoodsCombine a "
                              "left join B_Goods b on a.CGoodsId=b.GoodsId where a.GoodsId=:GoodsId"),
               key) &&
           loadStock(goodsId);
}

// Stock is an in-memory set. Its fields are defined on the first call only (FieldCount 0); it is
// opened empty and filled from a left join, so every store appears and Quantity is null where
// D_Stock has no row for this goods.
bool GoodsDetail::loadStock(const QVariant& goodsId) {
    m_stock.Close();
    if (m_stock.FieldCount() == 0) {
        m_stock.addField(QStringLiteral("StoreId"), FieldType::Integer);
        m_stock.addField(QStringLiteral("Code"), FieldType::String, 20).setReadOnly(true);
        m_stock.addField(QStringLiteral("Name"), FieldType::String, 60).setReadOnly(true);
        m_stock.addField(QStringLiteral("Quantity"), FieldType::Float);
        m_stock.addField(QStringLiteral("LoadedQty"), FieldType::Float).setVisible(false);
    }
    m_stock.setLockType(ltBatchOptimistic);
    if (!m_stock.open()) return false;
    auto q = m_conn.query(
        QStringLiteral("select a.StoreId,a.Code,a.Name,b.Quantity from B_Store a left join "
                       "D_Stock b on b.StoreId=a.StoreId and b.GoodsId=:GoodsId order by a.Code"),
        {{QStringLiteral("GoodsId"), goodsId}});
    if (!q) return false;
    // Keeps bound controls from refreshing on every appended row; they are enabled again once the
    // cursor is back on the first row.
    m_stock.DisableControls();
    while (q->next()) {
        m_stock.Append();
        m_stock.FieldByName(QStringLiteral("StoreId")).setValue(q->value(0));
        // Fields 1 and 2 are Code and Name, by the addField order above. They are read-only for
        // the user, so each is unlocked just long enough to be filled.
        for (int i = 1; i <= 2; ++i) {
            Field& f = m_stock.Fields(i);
            f.setReadOnly(false);
            f.setValue(q->value(i));
            f.setReadOnly(true);
        }
        m_stock.FieldByName(QStringLiteral("Quantity")).setValue(q->value(3));
        // LoadedQty keeps the figure as read; writeLists compares against it to find the
        // quantities the manager changed.
        m_stock.FieldByName(QStringLiteral("LoadedQty")).setValue(q->value(3));
        m_stock.Post();
    }
    m_stock.First();
    m_stock.EnableControls();
    return true;
}

bool GoodsDetail::validate(SaveResult& result) {
    DataSet& row = m_record.row();
    // The main row's barcode follows the same reserved-prefix rule as the extra barcodes; a
    // refusal sends the focus back to BarCode.
    if (BarcodeIsReserved(row.FieldByName(QStringLiteral("BarCode")).AsString())) {
        ShowMsg(QStringLiteral("条形码不能以24打头编码,因本系统电子秤是采用24打头的条形码。"));
        result.focusField = QStringLiteral("BarCode");
        return false;
    }
    if (m_used) {
        // The editors are disabled for used goods; the rule holds here whatever the form does.
        for (const QString& name : {QStringLiteral("UnitRate"), QStringLiteral("IsStock")}) {
            Field& f = row.FieldByName(name);
            // A change is reverted to the value as read rather than refusing the save, so the rest
            // of the edit is still saved.
            if (f.Value() != f.OldValue()) f.setValue(f.OldValue());
        }
    }
    return true;
}

bool GoodsDetail::writeLists() {
    const QVariant goodsId = m_record.keyValue();
    const Params key{{QStringLiteral("GoodsId"), goodsId}};
    // Every list is rewritten from its data set, so all three must be open; otherwise nothing is
    // deleted.
    if (!m_barcodes.Active() || !m_stock.Active() || !m_components.Active()) return false;

    if (!m_conn.exec(QStringLiteral("delete from B_BarCode where GoodsId=:GoodsId"), key)) return false;
    // Codes are compared after trimming, so rows "6901" and " 6901 " give one insert. Blank rows
    // are skipped, and a reserved code stops the whole write with false.
    QSet<QString> written;
    const bool barcodesOk = eachRow(m_barcodes, [&] {
        const QString code = m_barcodes.FieldByName(QStringLiteral("BarCode")).AsString().trimmed();
        if (code.isEmpty() || written.contains(code)) return true;
        if (BarcodeIsReserved(code)) return false;
        written.insert(code);
        return m_conn.exec(QStringLiteral("insert into B_BarCode(GoodsId,BarCode) values(:GoodsId,:BarCode)"),
                           {{QStringLiteral("GoodsId"), goodsId}, {QStringLiteral("BarCode"), code}});
    });
    if (!barcodesOk) return false;

    // The entered figure replaces the store's stock; only figures the manager changed are written, so
    // stock that bills moved since the page was read is not overwritten with the old figure.
    if (IsSystemManager(m_conn, workingState().operatorCode)) {
        const bool stockOk = eachRow(m_stock, [&] {
            const Field& qty = m_stock.FieldByName(QStringLiteral("Quantity"));
            const Field& loaded = m_stock.FieldByName(QStringLiteral("LoadedQty"));
            // Skipped rows: a null quantity, meaning not entered, or one equal to the loaded
            // figure. For example, loaded 5 and entered 5 is skipped; loaded null and entered 0 is
            // written as 0; loaded 5 and cleared to null is skipped, so D_Stock keeps 5.
            if (qty.IsNull() || (!loaded.IsNull() && qty.AsFloat() == loaded.AsFloat())) return true;
            const Params where{
                {QStringLiteral("GoodsId"), goodsId},
                {QStringLiteral("StoreId"), m_stock.FieldByName(QStringLiteral("StoreId")).Value()}};
            Params values = where;
            values.insert(QStringLiteral("Quantity"), qty.AsFloat());
            // Delete then insert replaces the store's row whether or not D_Stock had one.
            return m_conn.exec(
                       QStringLiteral("delete from D_Stock where GoodsId=:GoodsId and StoreId=:StoreId"),
                       where) &&
                   m_conn.exec(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) "
                                              "values(:GoodsId,:StoreId,:Quantity)"),
                               values);
        });
        if (!stockOk) return false;
    }

    // Components are replaced as a whole; rows without a CGoodsId are skipped.
    if (!m_conn.exec(QStringLiteral("delete from B_GoodsCombine where GoodsId=:GoodsId"), key)) return false;
    return eachRow(m_components, [&] {
        const QVariant part = m_components.FieldByName(QStringLiteral("CGoodsId")).Value();
        if (part.isNull()) return true;
        return m_conn.exec(
            QStringLiteral("insert into B_GoodsCombine(GoodsId,CGoodsId,Quantity) "
                           "values(:GoodsId,:CGoodsId,:Quantity)"),
            {{QStringLiteral("GoodsId"), goodsId},
             {QStringLiteral("CGoodsId"), part},
             {QStringLiteral("Quantity"), m_components.FieldByName(QStringLiteral("Quantity")).Value()}});
    });
}

} // namespace jxc
