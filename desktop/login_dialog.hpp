// desktop/login_dialog.hpp: the dialog that asks who the clerk is at start.
//
// A user id (filled in with the settings' suggestion) and a password whose field shows no
// characters. It only asks: the check against the database, the messages and the wait after a
// wrong password are the host's login (host/login/login.hpp), the same code the tests run.
#pragma once

#include "host/login/login.hpp"

class QWidget;

namespace desktop {

// Shows the dialog modally; false when the clerk cancels or closes it. `credentials.user_id`
// holds the suggestion on entry, what the clerk typed on return.
bool AskLogin(host::Credentials& credentials, QWidget* parent = nullptr);

// The prompt for host::Application::SetLogin.
host::LoginPrompt LoginDialogPrompt();

}  // namespace desktop
