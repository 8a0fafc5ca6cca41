// host/settings.hpp: the program's settings, read from a small TOML file and the command line.
//
// Keys of the file: `database` (path of the database file), `user_id` (the logged-in user),
// `reverse_user_id` (the one user entitled to reverse completed bills). The reverse user has no
// built-in value: empty means nobody may reverse. Command-line options win over the file; a
// missing file gives the defaults. A file that cannot be read or parsed, or holds a key of the
// wrong type or an unknown key, is reported in `errors`; the values it could not give keep
// their defaults, which never entitle anyone to reverse.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Settings {
  std::string database = "outbound-demo.db";  // relative paths are taken from the working dir
  std::string user_id = "admin";
  std::string reverse_user_id;                 // empty: nobody may reverse
  std::string settings_path;                   // the file that was looked for
  std::vector<std::string> errors;             // empty when file and command line were sound
};

// Reads the file at `path` (or the one named by --settings=), then applies --database=,
// --user= and --reverse-user= from argv. Other arguments are left to their own readers.
Settings LoadSettings(const std::string& path, int argc, const char* const* argv);

}  // namespace host
