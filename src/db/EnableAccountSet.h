#pragma once

namespace jxc {

class Connection;

// "帐套启用" on the open set, for system managers only ("您没有授权使用该功能！ " otherwise): the
// registry row gets this edition's Status and the set's parameter row Status 1, in one transaction, and
// the working state's AccStatus follows, so the set stays enabled after the next switch too.
// "启用帐套失败！ " on failure.
bool EnableAccountSet(Connection& conn);

} // namespace jxc
