#pragma once

// Building blocks of the reports' dictionary entries, shared by the files that declare them.

#include "ReportDictionary.h"

namespace jxc::reports {

inline ViewColumn col(const char* field, const char* title, int width) {
    ViewColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.readOnly = true;
    return c;
}

// A column the report reads (keys, codes) but does not show at first.
inline ViewColumn hidden(const char* field, const char* title) {
    ViewColumn c = col(field, title, 60);
    c.visible = false;
    return c;
}

inline QueryField qf(const char* cName, const char* eName, int dType, int rType) {
    QueryField f;
    f.cName = QString::fromUtf8(cName);
    f.eName = QString::fromLatin1(eName);
    f.dType = dType;
    f.rType = rType;
    return f;
}

inline const QueryField kBillDate = qf("开单日期", "BillDate", 3, 2);
inline const QueryField kBillNo = qf("单据编号", "BillNo", 1, 1);
inline const QueryField kClient = qf("客户", "ClientId", 6, 11);
inline const QueryField kSupplier = qf("供应商", "SupplierId", 6, 12);
inline const QueryField kStore = qf("仓库", "StoreId", 6, 13);
inline const QueryField kExeMan = qf("业务员", "ExeManId", 6, 14);
inline const QueryField kGoodsCode = qf("货品编码", "GoodsCode", 1, 1);
inline const QueryField kGoodsName = qf("货品名称", "GoodsName", 1, 1);
inline const QueryField kGoodsType = qf("货品类别", "GoodsTypeCode", 4, 21);
inline const QueryField kBillType = qf("单据类型", "BillType", 1, 1);
inline const QueryField kOperator = qf("制单人", "Operator", 1, 1);

// The stock, cash and bank, finance, analysis and point-of-sale reports and the business log.
QList<ReportView> stockAndFinanceViews();

} // namespace jxc::reports
