// host/app/application.hpp: the application object: settings in, database open, the clerk
// logged in, host and module windows registered, frame menu built, everything handed to the
// front end.
//
// The desktop program and the tests start the same object; only the front end and the login
// prompt differ (a dialog, or a test answering with its test user's password). The database is
// the one of the settings, created with the schema and demo data on first start
// (host/db/database.hpp); tests may instead connect sqlca themselves and call StartConnected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/db/database.hpp"
#include "host/login/login.hpp"
#include "host/menu/m_main.hpp"
#include "host/settings.hpp"
#include "platform/ui/frontend.hpp"

namespace host {

class Application {
 public:
  // `frontend` is borrowed and must outlive the application. `register_module` registers the
  // module's windows in the window registry (outbound/ gives it); it may be empty.
  Application(rt::ui::Frontend& frontend, std::function<void()> register_module = {});
  ~Application();  // closes every window and disconnects sqlca
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // How the start asks who the clerk is on a database file, and how it waits after a refused
  // password (by default it sleeps). Without a prompt nobody can log in to a file, so its start
  // is refused. On a server nobody is asked: the clerk is the c_user row of the connection's
  // role (host/login/server_user.hpp), whatever the settings or --user= suggest.
  void SetLogin(LoginPrompt prompt, LoginWait wait = {});
  // How the start asks for a server's password when libpq's own ways give none (or one the
  // server refuses). Without a prompt such a server cannot be opened.
  void SetPasswordPrompt(PasswordPrompt prompt);

  // Reads the settings (file at `settings_path`, then the command line), then Start(). 0 started,
  // with gs_user_id the logged-in user and gs_reverse_user_id the database's entitled user; -1
  // when the settings are wrong, the database could not be opened or lacks a table or column,
  // its entitled user differs from the settings', a server's role is no c_user (each told to the
  // clerk and written to standard error, with the reason), or the clerk cancelled the login or
  // the server's password. A read-only database starts, with
  // a message that nothing can be saved.
  int Start(const std::string& settings_path, int argc, const char* const* argv,
            const StartOptions& start = {});
  int Start(const Settings& settings);
  // The same over an sqlca the caller has connected already (tests: in memory), with the login
  // suggesting `suggested_user`; the settings are the default ones.
  int StartConnected(const std::string& suggested_user);

  const Settings& settings() const { return settings_; }
  m_main_menu& menu() { return m_main(); }
  bool started() const { return started_; }

 private:
  // The entitled user and the login, on the connected sqlca; 0, or -1 after telling why (a
  // cancelled login tells nothing).
  int Identify(const std::string& suggested_user);
  // The file's login: 0 with `user`, or -1 (refused without a prompt, or cancelled).
  int Ask(const std::string& suggested_user, std::string& user);
  void RegisterWindows();
  rt::ui::Frontend& frontend_;  // borrowed
  std::function<void()> register_module_;
  Settings settings_;
  LoginPrompt login_prompt_;
  PasswordPrompt password_prompt_;
  LoginWait login_wait_;
  rt::ui::Frontend* previous_frontend_ = nullptr;  // borrowed: put back on destruction
  bool started_ = false;
};

// Registers the host's own windows (print preview, floor plan, loading staff) by class name.
void RegisterHostWindows();

}  // namespace host
