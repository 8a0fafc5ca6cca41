// host/login/set_password_command.hpp: the administrator's --set-password=<user>.
//
// Run instead of the program: on the settings' database it asks for the user's new password twice
// on the terminal, without showing it, and stores only its salted slow hash. This is how the
// users of a file made before logins existed get their first password, and how a forgotten one
// is replaced. Whoever may write the database file may do this; on a shared file that is the
// file's permissions to decide. A server is refused: there the password is the clerk's role's.
#pragma once

#include "host/settings.hpp"

namespace host {

// 0 when the password was stored; 1 when refused (wrong settings, a server, no such user, an
// empty password or two different ones, the database could not be opened or written), with the reason
// written to `out_fd`, where the prompts go too. The passwords are read from `in_fd`.
int RunSetPassword(const Settings& settings, int in_fd, int out_fd);

}  // namespace host
