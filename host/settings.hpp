// host/settings.hpp: the program's settings, read from a small TOML file and the command line.
//
// Keys of the file: `database` (path of the database file), `user_id` (the id the login suggests),
// `reverse_user_id` (fills the database's entitled user while it names nobody; see
// host/login/reverse_right.hpp), `views` (a folder of the site's own view files, each replacing
// the built-in view of its name). Command-line options win over the file. Nothing here decides
// who the clerk is: that is the login's. Nothing is guessed either: the file decides which
// database every clerk shares, so anything that cannot be meant is an error that refuses the
// start (a missing or unreadable file, a syntax error, a value of the wrong type, an unknown key,
// an empty database path or user id, an unknown option or one without its `=value`). The
// database falls back to the caller's default (the desktop's per-user data folder) only when
// neither the file nor the command line names one.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Settings {
  std::string database;         // relative paths are taken from the working dir
  std::string user_id;           // suggested at login; "" : the clerk types it
  std::string reverse_user_id;   // "" : the settings name nobody
  std::string set_password_user;  // --set-password=<user>: set that user's password, start nothing
  std::string views;            // a folder of view files found before the built-in ones; "" none
  std::string settings_path;    // the file read, "" when none
  bool help = false;            // --help was given: print the options, start nothing
  std::vector<std::string> errors;  // each one refuses the start
};

// What the caller adds to the host's own reading of the command line.
struct StartOptions {
  std::string default_database;          // when neither file nor command line names one
  std::vector<std::string> own_options;  // names of the caller's --name=value options, left to it
};

// Reads the file at `path` ("" : none) or the one named by --settings=, then applies
// --database=, --user=, --set-password= and --views= from argv. Every other argument must be --help or
// one of `start.own_options` given as --name=value; anything else is an error.
Settings LoadSettings(const std::string& path, int argc, const char* const* argv,
                      const StartOptions& start = {});

// The host's options, one per line, for a --help text.
std::string SettingsHelp();

}  // namespace host
