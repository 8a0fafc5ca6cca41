// host/settings.hpp: the program's settings, read from a small TOML file and the command line.
//
// Keys of the file: `database` (path of the database file), `user_id` (the logged-in user),
// `reverse_user_id` (the one user entitled to reverse completed bills), `views` (a folder of the
// site's own view files, each replacing the built-in view of its name). Command-line options win
// over the file. Nothing here is guessed: the file decides which database every clerk shares and
// who they are, so anything that cannot be meant is an error that refuses the start (a missing
// or unreadable file, a syntax error, a value of the wrong type, an unknown key, an empty
// database path or user id, an unknown option or one without its `=value`). There is no
// built-in user id; the reverse user has none either (empty: nobody may reverse). The database
// falls back to the caller's default (the desktop's per-user data folder) only when neither the
// file nor the command line names one.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Settings {
  std::string database;         // relative paths are taken from the working dir
  std::string user_id;
  std::string reverse_user_id;  // empty: nobody may reverse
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
// --database=, --user=, --reverse-user= and --views= from argv. Every other argument must be --help or
// one of `start.own_options` given as --name=value; anything else is an error.
Settings LoadSettings(const std::string& path, int argc, const char* const* argv,
                      const StartOptions& start = {});

// The host's options, one per line, for a --help text.
std::string SettingsHelp();

}  // namespace host
