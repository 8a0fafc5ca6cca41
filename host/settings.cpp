// host/settings.cpp: LoadSettings over toml++.
//
// Problems are collected, never thrown, so the clerk sees all of them at once; the caller refuses
// the start when there is any.
#include "host/settings.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

// The Debian package installs toml.h; newer releases of toml++ name it toml.hpp.
#if __has_include(<toml++/toml.hpp>)
#include <toml++/toml.hpp>
#else
#include <toml++/toml.h>
#endif

namespace host {
namespace {

struct Arg {
  std::string name;   // without the leading "--"
  bool has_value = false;
  std::string value;
};

// "--name=value" or "--name"; nothing for an argument that is no long option.
std::optional<Arg> Split(std::string_view arg) {
  // The size test also turns away a bare "--", which would leave an empty name.
  if (arg.size() < 3 || arg.substr(0, 2) != "--") return std::nullopt;
  arg.remove_prefix(2);
  Arg a;
  // Only the first '=' divides, so a value may contain more of them: "--database=host=db1" gives
  // the name "database" and the value "host=db1". Without any '=', substr(0, npos) takes the whole
  // text as the name.
  const std::size_t eq = arg.find('=');
  a.name = std::string(arg.substr(0, eq));
  if (eq != std::string_view::npos) {
    // Keeps "--user=" apart from "--user": the first has an empty value, the second none, and
    // LoadSettings words a different error for each.
    a.has_value = true;
    a.value = std::string(arg.substr(eq + 1));
  }
  return a;
}

std::string Where(const std::string& path, const toml::source_region& source) {
  return "settings file " + path + ", line " + std::to_string(source.begin.line);
}

// Adds the file's values and problems to `s`. A missing file, a folder or a syntax error ends the
// reading with one error and no value taken; after a clean parse each key is judged by itself, so
// several bad keys are all reported.
void ReadFile(const std::string& path, Settings& s) {
  // With an error_code these filesystem calls answer false on failure instead of throwing, and
  // that becomes an ordinary entry in `errors`.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    s.errors.push_back("settings file " + path + " does not exist");
    return;
  }
  if (!std::filesystem::is_regular_file(path, ec)) {
    s.errors.push_back("settings file " + path + " is not a file");
    return;
  }

  toml::table table;
  try {
    table = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    s.errors.push_back(Where(path, e.source()) + ": " + std::string(e.description()));
    return;
  }

  struct Key {
    const char* name;
    std::string* target;
    bool may_be_empty;
  };
  // Each entry points at the field of `s` it fills, so a new text key needs only a row here. Only
  // reverse_user_id may be empty, since "" there means that nobody is named.
  const Key keys[] = {{"database", &s.database, false},
                      {"user_id", &s.user_id, false},
                      {"reverse_user_id", &s.reverse_user_id, true},
                      {"views", &s.views, false}};
  for (const auto& [key, node] : table) {
    const Key* known = nullptr;
    for (const Key& k : keys) {
      if (key.str() == k.name) known = &k;
    }
    const std::string at = Where(path, node.source());
    if (known == nullptr) {
      // Refused rather than skipped: a misspelt `databse` would otherwise start on the default.
      s.errors.push_back(at + ": unknown key " + std::string(key.str()));
      continue;
    }
    // value_exact converts nothing: database = 5 is refused, not read as the text "5".
    auto text = node.value_exact<std::string>();
    if (!text) {
      s.errors.push_back(at + ": " + known->name + " must be a text in quotes");
    } else if (text->empty() && !known->may_be_empty) {
      s.errors.push_back(at + ": " + known->name + " is empty");
    } else {
      *known->target = *text;
    }
  }
}

}  // namespace

// Works in three steps: sort the arguments, read the file, then apply the options over it. The
// order is what lets the command line win, and an error in one step does not stop the next.
Settings LoadSettings(const std::string& path, int argc, const char* const* argv,
                      const StartOptions& start) {
  Settings s;
  s.settings_path = path;
  std::vector<Arg> host_args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view text = argv[i];
    std::optional<Arg> arg = Split(text);
    if (!arg) {
      s.errors.push_back("unknown argument " + std::string(text) + " (see --help)");
      continue;
    }
    // Only the bare form counts; "--help=x" goes on to the name checks below. The loop also
    // continues after --help, so `help` and `errors` can both be set.
    if (arg->name == "help" && !arg->has_value) {
      s.help = true;
      continue;
    }
    const bool ours = arg->name == "settings" || arg->name == "database" || arg->name == "user" ||
                      arg->name == "set-password" || arg->name == "views";
    // The caller's options are checked here for their name and for having a value, but the value
    // is not stored in Settings.
    const bool theirs = std::find(start.own_options.begin(), start.own_options.end(),
                                  arg->name) != start.own_options.end();
    if (!ours && !theirs) {
      s.errors.push_back("unknown option --" + arg->name + " (see --help)");
    } else if (!arg->has_value) {
      s.errors.push_back("option --" + arg->name + " needs its value: --" + arg->name + "=...");
    } else if (ours) {
      // Held back because --settings= may stand after the others, and the file must be read before
      // they are applied.
      host_args.push_back(*arg);
    }
  }

  // With several --settings= the last one wins, and it replaces `path`. An empty one leaves its
  // error and an empty path, so no file is read.
  bool named_file = !path.empty();
  for (const Arg& a : host_args) {
    if (a.name != "settings") continue;
    if (a.value.empty()) s.errors.push_back("--settings= names no file");
    s.settings_path = a.value;
    named_file = true;
  }
  if (named_file && !s.settings_path.empty()) ReadFile(s.settings_path, s);

  // With database = "a.db" in the file and --database=b.db the result is b.db. An empty option
  // adds an error and leaves the earlier value; a repeated option takes its last nonempty value.
  for (const Arg& a : host_args) {
    if (a.name == "database") {
      // An empty path would open a throwaway database whose bills are lost at exit.
      if (a.value.empty()) s.errors.push_back("--database= names no database file");
      else s.database = a.value;
    } else if (a.name == "user") {
      if (a.value.empty()) s.errors.push_back("--user= names no user id");
      else s.user_id = a.value;
    } else if (a.name == "set-password") {
      if (a.value.empty()) s.errors.push_back("--set-password= names no user id");
      else s.set_password_user = a.value;
    } else if (a.name == "views") {
      if (a.value.empty()) s.errors.push_back("--views= names no folder");
      else s.views = a.value;
    }
  }
  // Checked after both sources are merged, so the folder is tested whether the file or --views=
  // named it.
  std::error_code ec;
  // A misspelt folder would otherwise start quietly on the built-in views.
  if (!s.views.empty() && !std::filesystem::is_directory(s.views, ec)) {
    s.errors.push_back("views folder " + s.views + " is not a folder");
  }

  if (s.database.empty()) s.database = start.default_database;
  // Reported only when nothing else went wrong, since an earlier error such as an unreadable file
  // may be the reason that no database is known.
  if (s.errors.empty() && s.database.empty()) {
    s.errors.push_back("no database: give --database=<file> or database in the settings file");
  }
  return s;
}

// Lists the host's own options only. The text is written by hand, so an option or key added to
// LoadSettings or ReadFile needs its line here too.
std::string SettingsHelp() {
  return "  --settings=<file>      the settings file (keys database, user_id, reverse_user_id, views)\n"
         "  --database=<file>      the database file (created with demo data when new), or a\n"
         "                         server's postgresql:// URI or connection string\n"
         "  --user=<id>            the user id the login dialog suggests (ignored on a server,\n"
         "                         where the clerk is the user of the connection's role)\n"
         "  --set-password=<id>    sets that user's password in a database file (typed twice on\n"
         "                         the terminal, not shown), then ends\n"
         "  --views=<folder>       the site's own view files, each replacing the built-in view\n"
         "                         of its name\n"
         "  --help                 prints these options\n";
}

}  // namespace host
