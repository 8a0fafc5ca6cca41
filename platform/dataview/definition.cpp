// platform/dataview/definition.cpp: the registry that finds view definitions by name.
//
// A site's folders come first, then the views built into the program. A view name is a plain
// identifier; it never becomes a path of its own choosing.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dataview/definition.hpp"

namespace rt {

// Answers a 0-based index. The two passes make a view name anywhere win over a database name: if
// column 0 has dbname "b" and column 1 is named "b", asking for "b" gives 1. When several columns
// share a dbname, the first one answers. The comparison is exact, so case counts.
int ViewDef::ColumnIndex(const std::string& name) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return static_cast<int>(i);
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].dbname == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Refuses dots and slashes, so the path Find builds from a folder and the name cannot leave that
// folder. The loop variable is unsigned because isalnum is undefined for negative char values.
bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char ch : name)
    if (!std::isalnum(ch) && ch != '_') return false;
  return true;
}

}  // namespace

BuiltInViews::BuiltInViews(const BuiltInView* views, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) DefinitionRegistry::Instance().AddBuiltIn(views[i]);
}

// Built on the first call, so a static BuiltInViews can register before main whatever the order in
// which source files are initialised.
DefinitionRegistry& DefinitionRegistry::Instance() {
  static DefinitionRegistry registry;
  return registry;
}

void DefinitionRegistry::AddSearchDir(const std::string& dir) {
  for (const auto& d : dirs_)
    if (d == dir) return;
  dirs_.push_back(dir);
}

void DefinitionRegistry::AddBuiltIn(const BuiltInView& view) {
  auto [it, added] = built_in_.emplace(view.name, view);
  // Two libraries claiming one name is a fault of the build, told when the view is asked for.
  if (!added) built_in_twice_[view.name] = std::string(it->second.origin) + " and " + view.origin;
}

// Replaces a definition already cached under that name; views made from the earlier one keep it
// through their own shared pointer.
void DefinitionRegistry::Add(std::shared_ptr<const ViewDef> def) {
  std::string name = def->name;
  cache_[name] = std::move(def);
}

std::optional<DefinitionRegistry::Source> DefinitionRegistry::Find(const std::string& name,
                                                                   const std::string& below) const {
  if (!IsPlainName(name)) return std::nullopt;
  bool passed = below.empty();  // the search starts after `below`
  for (const auto& dir : dirs_) {
    std::filesystem::path file = std::filesystem::path(dir) / (name + ".toml");
    // The error_code overload makes a folder that is absent or unreadable count as a miss instead
    // of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (!passed) {
      // With files for the name in folders A and B, and `below` being A's file, A's is skipped
      // here and B's is returned, or the built-in view when B has none. The comparison is by text,
      // so `below` has to be the path as an earlier Find gave it.
      passed = file.string() == below;
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DefinitionError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Source{text.str(), file.string()};
  }
  if (auto twice = built_in_twice_.find(name); twice != built_in_twice_.end())
    throw DefinitionError("data view '" + name + "': built in twice, from " + twice->second);
  if (auto it = built_in_.find(name); it != built_in_.end() && passed) {
    const BuiltInView& view = it->second;
    return Source{std::string(reinterpret_cast<const char*>(view.text), view.size), view.origin};
  }
  return std::nullopt;
}

// A definition stays cached once loaded, so later changes to its file or to the search folders do
// not reach that name. A failed load caches nothing, and the next call tries again.
std::shared_ptr<const ViewDef> DefinitionRegistry::Get(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (!IsPlainName(name)) throw DefinitionError("data view '" + name + "': not a view name");
  std::optional<Source> source = Find(name);
  if (!source) {
    std::string where;
    for (const auto& d : dirs_) where += ", " + d;
    throw DefinitionError("data view '" + name + "': no file " + name + ".toml among the built-in views" +
                          where);
  }
  auto def = ParseText(source->text, source->file,
                       [this](const std::string& base, const std::string& below) { return Find(base, below); });
  // Without this check the cache would hold a view under a name other than its own.
  if (def->name != name)
    throw DefinitionError(source->file + ": defines view '" + def->name + "', not '" + name + "'");
  cache_[name] = def;
  return def;
}

}  // namespace rt
