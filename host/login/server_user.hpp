// host/login/server_user.hpp: who the clerk is on a database server: the server said so when it
// let the connection in.
//
// A clerk connects with a database role of its own (the server's authentication is the login),
// and the program's user is the c_user row whose id is that role's name (session_user, which SET
// ROLE does not change). Nothing the start is given (--user=, user_id) chooses another one, and a
// role with no row is no user of the program. The server's guard on reversals compares the same
// name with c_setting (host/db/server_guard.sql), so the program's check and the server's agree.
#pragma once

#include <string>

#include "platform/db/transaction.hpp"

namespace host {

// On a connected server: 0 with `user_id` the c_user id of the session's role (as stored,
// without trailing blanks); 1 when the role has no c_user row, with the clerk's message in
// `why`; -1 when it cannot be read, the reason in trans.SQLErrText.
int ServerUser(rt::Transaction& trans, std::string& user_id, std::string& why);

}  // namespace host
