// host/settings.cpp: LoadSettings over toml++.
//
// Problems are collected, never thrown: the caller shows them and decides whether to go on.
#include "host/settings.hpp"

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

// The value of `--name=value` in `arg`, or nothing when `arg` is another option.
std::optional<std::string> Option(std::string_view arg, std::string_view name) {
  if (arg.size() < name.size() + 3 || arg.substr(0, 2) != "--") return std::nullopt;
  arg.remove_prefix(2);
  if (arg.substr(0, name.size()) != name || arg[name.size()] != '=') return std::nullopt;
  return std::string(arg.substr(name.size() + 1));
}

void ReadFile(const std::string& path, Settings& s) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // no file: the defaults stand

  toml::table table;
  try {
    table = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    s.errors.push_back("settings file " + path + ", line " +
                       std::to_string(e.source().begin.line) + ": " +
                       std::string(e.description()));
    return;
  }

  struct Key {
    const char* name;
    std::string* target;
  };
  const Key keys[] = {{"database", &s.database},
                      {"user_id", &s.user_id},
                      {"reverse_user_id", &s.reverse_user_id}};
  for (const auto& [key, node] : table) {
    bool known = false;
    for (const Key& k : keys) {
      if (key.str() != k.name) continue;
      known = true;
      if (auto text = node.value_exact<std::string>()) {
        *k.target = *text;
      } else {
        s.errors.push_back("settings file " + path + ": " + k.name + " must be a text in quotes");
      }
    }
    if (!known) {
      s.errors.push_back("settings file " + path + ": unknown key " + std::string(key.str()));
    }
  }
}

}  // namespace

Settings LoadSettings(const std::string& path, int argc, const char* const* argv) {
  Settings s;
  s.settings_path = path;
  for (int i = 1; i < argc; ++i) {
    if (auto v = Option(argv[i], "settings")) s.settings_path = *v;
  }
  ReadFile(s.settings_path, s);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (auto v = Option(arg, "database")) s.database = *v;
    else if (auto v = Option(arg, "user")) s.user_id = *v;
    else if (auto v = Option(arg, "reverse-user")) s.reverse_user_id = *v;
  }
  return s;
}

}  // namespace host
