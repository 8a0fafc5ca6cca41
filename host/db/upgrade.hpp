// host/db/upgrade.hpp: bringing a database file made by an earlier version of the program up to
// the logins it now needs.
//
// Files made before logins existed lack c_user.pass_hash and the one-row c_setting. Both are
// added, with no password for any user and no entitled user, so such a file opens and the
// administrator sets passwords (--set-password=) before those users can log in; nothing already
// stored changes. Anything else missing is still for the schema check to name.
#pragma once

#include "platform/db/transaction.hpp"

namespace host {

// Adds what is missing, all in one transaction of its own (the caller holds none open). 0 when
// nothing was missing or it was added; -1 with the reason in trans.SQLErrText (a read-only file
// says so), nothing changed.
int UpgradeDatabase(rt::Transaction& trans);

}  // namespace host
