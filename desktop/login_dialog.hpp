// desktop/login_dialog.hpp: the dialogs that ask who the clerk is at start: the file's login,
// and the password a database server asks for.
//
// A user id (filled in with the settings' suggestion) and a password whose field shows no
// characters. It only asks: the check against the database, the messages and the wait after a
// wrong password are the host's login (host/login/login.hpp), the same code the tests run.
#pragma once

#include <string>

#include "host/db/database.hpp"
#include "host/login/login.hpp"

class QWidget;

namespace desktop {

// Shows the dialog modally; false when the clerk cancels or closes it. `credentials.user_id`
// holds the suggestion on entry, what the clerk typed on return.
bool AskLogin(host::Credentials& credentials, QWidget* parent = nullptr);

// The prompt for host::Application::SetLogin.
host::LoginPrompt LoginDialogPrompt();

// Asks for the password a database server wants: names the database (as messages may show it),
// the server's answer to the password given last when there was one, and a field that shows no
// characters. False when the clerk cancels or closes it; `password` is filled only on OK. The
// password goes nowhere else: the caller hands it to the connection and wipes it.
bool AskServerPassword(const std::string& database, const std::string& why, std::string& password,
                       QWidget* parent = nullptr);

// The prompt for host::Application::SetPasswordPrompt.
host::PasswordPrompt ServerPasswordPrompt();

}  // namespace desktop
