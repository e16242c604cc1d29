/*
 * Holds the goods rules shared by the goods dialog and the goods list: the reserved-barcode check,
 * the used check through a server procedure, cost-price visibility and text, the goods delete, and
 * GoodsGridEntry. GoodsGridEntry hooks a data set's events. BeforePost runs checkRow and notes
 * whether the row is being inserted, AfterPost remembers an inserted row's values, and OnNewRecord
 * proposes them for the next row with the next code. detach unhooks by the ids that attach stored,
 * and the destructor calls it.
 */
#include "GoodsRules.h"

#include "MasterCodes.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"

namespace jxc {

namespace {

const QString kReservedBarcode = QStringLiteral("条形码不能以24打头编码,因本系统电子秤是采用24打头的条形码");

// Built once on first use; only the columns the data set actually has are remembered.
const QStringList& rememberedColumns() {
    // TypeName: the list's display of the type goes with its code.
    static const QStringList columns = {"Code",    "Name",    "FullName", "Model",    "TypeCode", "TypeName",
                                        "Unit1",   "Unit2",   "PArea",    "UnitRate", "CPrice",   "SPrice1",
                                        "SPrice2", "SPrice3", "SPrice4",  "TopQty",   "DownQty"};
    return columns;
}

} // namespace

bool BarcodeIsReserved(const QString& barcode) {
    // The text is trimmed first, so " 24…" counts as reserved too; an empty barcode does not.
    return barcode.trimmed().startsWith(QLatin1String("24"));
}

void attachExtraBarcodeRule(DataSet& barcodes) {
    barcodes.BeforePost.attach([](DataSet& ds) {
        if (!BarcodeIsReserved(ds.FieldByName(QStringLiteral("BarCode")).AsString())) return;
        ShowMsg(kReservedBarcode);
        ds.abort(kReservedBarcode);
    });
}

std::optional<bool> GoodsIsUsed(Connection& conn, const QVariant& goodsId) {
    // A null id means the row does not exist yet, so it counts as unused without a query. An
    // invalid result means a database error; a result of 1 means used, and anything else means
    // unused.
    if (goodsId.isNull()) return false;
    const QVariant v =
        conn.scalar(QStringLiteral("Exec GoodsIsUsed ") + conn.quoteLiteral(goodsId.toLongLong()));
    if (!v.isValid()) return std::nullopt;
    return v.toInt() == 1;
}

bool CanSeeCostPrice(Connection& conn) {
    return HasModuleRight(conn, workingState().operatorCode, QStringLiteral("CPrice"));
}

QString CostPriceText(const QVariant& value, bool visible) {
    if (!visible) return QStringLiteral("******");
    if (value.isNull() || !value.isValid()) return {};
    // Format 'f' always gives five decimals, so the loop only strips zeros after the point. For
    // example, 12.5 becomes "12.50000" and then "12.5"; 10 becomes "10.00000", then "10.", then
    // "10"; -0.000001 becomes "-0.00000" and ends as "0".
    QString text = QString::number(value.toDouble(), 'f', 5);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

DeleteOutcome DeleteGoods(Connection& conn, const QVariant& goodsId, const QString& moduleName) {
    return DeleteMasterRow(
        conn, QStringLiteral("B_Goods"), QStringLiteral("GoodsId"), goodsId, moduleName, [&] {
            // Only rows with a quantity of exactly 0 are deleted; a nonzero stock row is left in
            // place.
            return conn.exec(QStringLiteral("delete from D_Stock where GoodsId=:GoodsId and Quantity=0"),
                             {{QStringLiteral("GoodsId"), goodsId}});
        });
}

void GoodsGridEntry::attach(DataSet& ds) {
    // Detaching first means attaching to a second data set leaves no hooks on the first one.
    detach();
    m_ds = &ds;
    m_beforePost = ds.BeforePost.attach([this](DataSet& d) {
        // Noted for AfterPost, so only inserted rows are remembered, not edited ones.
        m_inserting = d.State() == DataSetState::Insert;
        if (!checkRow(d)) d.abort(m_refusal);
    });
    m_afterPost = ds.AfterPost.attach([this](DataSet& d) {
        if (m_inserting) remember(d);
        m_inserting = false;
    });
    m_onNew = ds.OnNewRecord.attach([this](DataSet& d) { propose(d); });
    // A refused write (a duplicate code, mostly): the system's message; the grid then cancels the row.
    m_postError = ds.OnPostError.attach([](DataSet&, const QString&, PostErrorAction& action) {
        ShowMsg(QStringLiteral("已存在相同的代码！"));
        action = PostErrorAction::Abort;
    });
}

void GoodsGridEntry::detach() {
    // Does nothing when nothing is attached, as after detach or when attach was never called.
    if (!m_ds) return;
    m_ds->BeforePost.detach(m_beforePost);
    m_ds->AfterPost.detach(m_afterPost);
    m_ds->OnNewRecord.detach(m_onNew);
    m_ds->OnPostError.detach(m_postError);
    m_ds = nullptr;
}

bool GoodsGridEntry::checkRow(DataSet& ds) {
    if (ds.FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty()) {
        m_refusal = QStringLiteral("货品名称不能为空！");
        ShowMsg(m_refusal);
        return false;
    }
    if (ds.FieldByName(QStringLiteral("Code")).AsString().trimmed().isEmpty()) {
        m_refusal = QStringLiteral("货品代码不能为空！");
        ShowMsg(m_refusal);
        return false;
    }
    if (BarcodeIsReserved(ds.FieldByName(QStringLiteral("BarCode")).AsString())) {
        // The message shown is the full reserved-prefix text, while m_refusal keeps the short text
        // handed to abort.
        ShowMsg(kReservedBarcode + QStringLiteral("。"));
        m_refusal = QStringLiteral("条形码编码错！");
        return false;
    }
    Field& key = ds.FieldByName(QStringLiteral("GoodsId"));
    if (key.IsNull()) {
        // NextKeyValue clears the connection error first and returns 0 on failure, so its error
        // description becomes the refusal. On success m_refusal is overwritten but not used.
        const qint64 next = NextKeyValue(m_conn, QStringLiteral("B_Goods"), QStringLiteral("GoodsId"));
        m_refusal = m_conn.lastError().description;
        if (next <= 0) return false;
        key.setValue(next);
    }
    return true;
}

void GoodsGridEntry::remember(const DataSet& ds) {
    // Cleared first, so columns from an earlier row that this data set lacks do not linger.
    m_remembered.clear();
    for (const QString& column : rememberedColumns())
        if (const Field* f = ds.FindField(column)) m_remembered.insert(column, f->Value());
}

void GoodsGridEntry::propose(DataSet& ds) const {
    if (m_remembered.isEmpty()) return;
    for (auto it = m_remembered.cbegin(); it != m_remembered.cend(); ++it) {
        Field* f = ds.FindField(it.key());
        if (!f) continue;
        // Every remembered column is copied except Code, which becomes the next code: "0099"
        // becomes "0100", while "A12" is proposed unchanged.
        f->setValue(it.key() == QLatin1String("Code") ? QVariant(NextGridCode(it.value().toString()))
                                                      : it.value());
    }
}

} // namespace jxc
