#pragma once

#include "AccountRegistry.h"

namespace jxc {

class Connection;

// Deleting a set from the chooser, in two halves so the dialog can put the administrator's login
// (a system manager of that set, AdminLogin) between them:
//
//   switch (BeginDeleteAccountSet(conn, row)) {
//   case DeleteStart::RowRemoved: requery; break;       // its database was gone: nothing asked
//   case DeleteStart::NeedsAdminLogin:                  // show the login on SystemManagersOf(...)
//       if (login accepted) FinishDeleteAccountSet(conn, row); requery; break;
//   case DeleteStart::Failed: break;
//   }
enum class DeleteStart { RowRemoved, NeedsAdminLogin, Failed };

DeleteStart BeginDeleteAccountSet(Connection& conn, const AccountSetRow& set);
// Asks "你真的要删除 [ name ] 吗？"; on Yes drops the database (refused while another client has the
// set open) and removes the registry row, else "删除帐套失败! 失败原因：可能有人在使用该帐套。".
// True when the set is gone; staging sets no running process uses are cleared then too. The current
// database is msdb afterwards.
bool FinishDeleteAccountSet(Connection& conn, const AccountSetRow& set);

} // namespace jxc
