// platform/dataview/definition.cpp: the registry that finds view definitions by name on its search path.
//
// The program finds its views wherever it runs from: first `views/` beside the executable (an
// installed program), then the source tree it was built from. A view name is a plain identifier;
// it never becomes a path of its own choosing.
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dataview/definition.hpp"

namespace rt {

int ViewDef::ColumnIndex(const std::string& name) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return static_cast<int>(i);
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].dbname == name) return static_cast<int>(i);
  return -1;
}

namespace {

std::string ExecutableDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(buf, static_cast<size_t>(n))).parent_path().string();
}

bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char ch : name)
    if (!std::isalnum(ch) && ch != '_') return false;
  return true;
}

}  // namespace

DefinitionRegistry& DefinitionRegistry::Instance() {
  static DefinitionRegistry registry = [] {
    DefinitionRegistry r;
    std::string exe = ExecutableDir();
    if (!exe.empty()) r.AddSearchDir(exe + "/views");
#ifdef WMS_SOURCE_DIR
    r.AddSearchDir(WMS_SOURCE_DIR "/outbound/views");
    r.AddSearchDir(WMS_SOURCE_DIR "/host/views");
#endif
    return r;
  }();
  return registry;
}

void DefinitionRegistry::AddSearchDir(const std::string& dir) {
  for (const auto& d : dirs_)
    if (d == dir) return;
  dirs_.push_back(dir);
}

void DefinitionRegistry::Add(std::shared_ptr<const ViewDef> def) {
  std::string name = def->name;
  cache_[name] = std::move(def);
}

std::shared_ptr<const ViewDef> DefinitionRegistry::Get(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (!IsPlainName(name)) throw DefinitionError("data view '" + name + "': not a view name");
  for (const auto& dir : dirs_) {
    std::filesystem::path file = std::filesystem::path(dir) / (name + ".toml");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DefinitionError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    auto def = ParseText(text.str(), file.string());
    if (def->name != name)
      throw DefinitionError(file.string() + ": defines view '" + def->name + "', not '" + name + "'");
    cache_[name] = def;
    return def;
  }
  std::string where;
  for (const auto& d : dirs_) where += (where.empty() ? "" : ", ") + d;
  throw DefinitionError("data view '" + name + "': no file " + name + ".toml in " + where);
}

}  // namespace rt
