#pragma once

#include "masterdata/AddEditRecord.h"

#include <QStringList>

namespace jxc {

class DataSet;

// The card types and discount types of B_VIPCards, as stored and shown.
QStringList vipCardTypes();     // "普通卡", "储值卡"
QStringList vipDiscountTypes(); // "会员价消费", "累计消费折扣", "自定义折扣"

// A card's balance is typed only for a stored-value card.
bool VipBalanceEditable(const DataSet& row);
// A card's own rate is typed only for "自定义折扣".
bool VipDiscountEditable(const DataSet& row);
// The discount type was changed: any other type than "自定义折扣" clears the rate of a row being
// edited or inserted.
void VipDiscountTypeChanged(DataSet& row);

// Cards: a new card is issued today, valid, with balance 0 (its password is the column's empty
// default: the dialog never reads or writes it). The save checks number, card type, discount type and
// the rate.
void attachVipCardRules(AddEditRecord& record);
// Spending bands: lower and upper bound and rate required, the rate greater than 0.
void attachAutoDiscountRules(AddEditRecord& record);

} // namespace jxc
