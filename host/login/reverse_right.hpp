// host/login/reverse_right.hpp: the one user entitled to reverse completed bills, as the
// warehouse keeps it: c_setting.reverse_user_id, the same for every clerk's program.
//
// A start's settings may still carry `reverse_user_id`. That value only fills the database while
// it names nobody (a file made before the setting moved there); once filled, the database's
// value holds and a settings value that differs refuses the start, so no settings file of a
// clerk's own hands the right to anyone.
#pragma once

#include <string>

#include "platform/db/transaction.hpp"

namespace host {

// The entitled user as stored ("" when it names nobody: no row, null or blanks). 0, or -1 with
// the reason in trans.SQLErrText.
int ReadReverseUser(rt::Transaction& trans, std::string& user_id);

// Whether this connection may fill the entitled user at start: not on a read-only file, and on a
// server only for a role that may change c_setting (its owner; a clerk's role may only read it).
bool MayFillReverseUser(rt::Transaction& trans);

// Settles the entitled user at start from the database and the settings' `from_settings` ("" when
// the settings name none). 0 with `user_id` the entitled one (the database's, or the settings'
// just stored there); 1 when they differ, with the clerk's message in `why`; -1 when the
// database cannot be read or written, the reason in trans.SQLErrText. With `read_only` (see
// MayFillReverseUser) nothing is filled: a read-only file can reverse nothing anyway, and on a
// server the administrator names the entitled user. The caller holds no transaction open.
int SettleReverseUser(rt::Transaction& trans, const std::string& from_settings,
                      bool read_only, std::string& user_id, std::string& why);

}  // namespace host
