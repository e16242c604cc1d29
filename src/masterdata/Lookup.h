#pragma once

#include "SelectionQuery.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace jxc {

class Connection;
class DataSet;

// The look-ups by code: a typed code (or another column's value) becomes a master row in the caller's
// data set; when nothing in use matches, the selection dialog of the kind is offered.
enum class LookupKind {
    Goods,
    Client,
    Supplier,
    Store,
    Department,
    Salesman,
    Employee,
    PayType,
    Bank,
    SIOType,
    VIPCard // valid stored-value cards, by card number
};

struct SelectionRequest {
    LookupKind kind;
    QString caption;    // "选择客户" ...
    QString moduleCode; // the detail dialog that "新增" opens (view of the master list); empty: none
    SelectionSpec spec; // what the dialog lists
    QString codeFilter; // the typed value, for both filters
    QString nameFilter;
};

// The selection dialog as the look-ups see it: the forms plug the real dialog in; it returns the
// picked row's code, or nullopt when the user picked nothing.
class SelectionUi {
public:
    virtual ~SelectionUi() = default;
    virtual std::optional<QString> select(const SelectionRequest& request) = 0;
};

// The process-wide dialog (nullptr: none installed, a fallback then picks nothing).
void setSelectionUi(SelectionUi* ui);
SelectionUi* selectionUi();

// The request a look-up of this kind hands the dialog for a typed value (goods: every goods in use with
// its stock in all stores).
SelectionRequest selectionRequest(LookupKind kind, const QString& value);
// The goods dialog's request: goods in use meeting the extra condition (program SQL, empty for none),
// each with its stock SQty in the store (null: all stores).
SelectionRequest goodsSelectionRequest(const QString& value, const QString& extraCondition,
                                       const QVariant& storeId);

// Common member: ds receives the rows in use (where the kind has IsUsed or the salesman flag) whose
// column equals the value (bound); true when there is at least one. Otherwise the dialog opens with
// the value as filter and ds is re-read on the picked code (empty when nothing was picked); the result
// is then whether a row was picked. ui nullptr: the installed one. False on a database error too.
bool LookupRow(Connection& conn, LookupKind kind, const QString& column, const QVariant& value, DataSet& ds,
               SelectionUi* ui = nullptr);

// Goods: the rows in use matching the column and the extra condition (program SQL, "1=1" for none);
// the dialog lists each goods' stock SQty in the store (storeId null: all stores).
bool LookupGoods(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                 const QString& extraCondition, const QVariant& storeId, SelectionUi* ui = nullptr);

bool LookupClient(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                  SelectionUi* ui = nullptr);
bool LookupSupplier(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                    SelectionUi* ui = nullptr);
bool LookupStore(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                 SelectionUi* ui = nullptr);
bool LookupDepartment(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                      SelectionUi* ui = nullptr);
bool LookupSalesman(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                    SelectionUi* ui = nullptr);
bool LookupEmployee(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                    SelectionUi* ui = nullptr);
bool LookupPayType(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                   SelectionUi* ui = nullptr);
bool LookupBank(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                SelectionUi* ui = nullptr);
bool LookupSIOType(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                   SelectionUi* ui = nullptr);
// Stored-value cards in force (CardState "有效", CardType "储值卡"); the dialog lists card number, holder
// and balance, and the pick is matched on CardNo.
bool LookupStoredValueCard(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                           SelectionUi* ui = nullptr);

} // namespace jxc
