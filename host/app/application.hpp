// host/app/application.hpp: the application object: settings in, database open, user set, host
// and module windows registered, frame menu built, everything handed to the front end.
//
// The desktop program and the tests start the same object; only the front end differs (Qt or
// headless). The database is the one of the settings, created with the schema and demo data on
// first start (host/db/database.hpp); tests may instead connect sqlca themselves and call
// StartConnected.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

  // Reads the settings (file at `settings_path`, then the command line), then Start(). 0 started;
  // -1 when the settings are wrong or the database could not be opened or lacks a table or
  // column (told to the clerk and written to standard error, with the reason). A read-only
  // database starts, with a message that nothing can be saved.
  int Start(const std::string& settings_path, int argc, const char* const* argv,
            const StartOptions& start = {});
  int Start(const Settings& settings);
  // The same over an sqlca the caller has connected already (tests: in memory).
  int StartConnected(const std::string& user_id);

  const Settings& settings() const { return settings_; }
  m_main_menu& menu() { return m_main(); }
  bool started() const { return started_; }

 private:
  void RegisterWindows();
  rt::ui::Frontend& frontend_;  // borrowed
  std::function<void()> register_module_;
  Settings settings_;
  rt::ui::Frontend* previous_frontend_ = nullptr;  // borrowed: put back on destruction
  bool started_ = false;
};

// Registers the host's own windows (print preview, floor plan, loading staff) by class name.
void RegisterHostWindows();

}  // namespace host
