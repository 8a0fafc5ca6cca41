// host/login/login.hpp: who the clerk is on the embedded database: a user id of c_user and its
// password, checked against the row's hash; and the administrator's way to set that password.
//
// The user id the settings or --user= give only fills in the prompt's field; the id that is
// logged in is the one stored in c_user, so nobody becomes another user by naming them. A wrong
// password and an unknown user get the same answer and a wait that grows with every failure in a
// row, so guessing is slow and does not tell which ids exist. No password or hash is ever shown,
// written to a log or kept after its check.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/db/transaction.hpp"

namespace host {

enum class LoginCheck {
  kOk,              // the password is the user's: the id is the one stored
  kNoUserId,        // nothing typed as user id
  kEmptyPassword,   // nothing typed as password
  kRefused,         // no such user, or not its password
  kNoPasswordYet,   // the user exists but has no password (a file made before logins)
  kDatabaseError,   // c_user could not be read; the reason in trans.SQLErrText
};

// Checks one attempt and leaves the transaction as it was. On kOk `user_id` becomes the id as
// c_user stores it (without the trailing blanks the comparison ignores).
LoginCheck CheckLogin(rt::Transaction& trans, std::string& user_id, const std::string& password);

struct Credentials {
  std::string user_id;
  std::string password;
};
// Asks the clerk for a user id and a password; `credentials.user_id` comes in holding the
// suggestion. Answers false when the clerk cancels.
using LoginPrompt = std::function<bool(Credentials& credentials)>;
// Waits before the clerk may try again (the desktop sleeps; tests record the wait).
using LoginWait = std::function<void(std::chrono::milliseconds)>;

// The wait after `failures` refused attempts in a row: none before the first, then 1 s doubling
// up to 30 s.
std::chrono::milliseconds LoginDelay(int failures);

// The login at start: asks until an attempt passes, telling the clerk what was wrong each time
// (through the runtime's message box). 0 with `user_id` the logged-in id; -1 when the clerk
// cancelled (nothing shown) or c_user cannot be read (told).
int LogIn(rt::Transaction& trans, const std::string& suggested_user, const LoginPrompt& prompt,
          const LoginWait& wait, std::string& user_id);

// Stores the salted slow hash of `password` as `user_id`'s password and commits. 0 stored; 100 no
// such user (nothing written); -1 refused (an empty password, the hash could not be made) or
// failed, with the reason in trans.SQLErrText and nothing written. The caller holds no
// transaction open.
int SetPassword(rt::Transaction& trans, const std::string& user_id, const std::string& password);

}  // namespace host
