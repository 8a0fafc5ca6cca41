// platform/dataview/view_extends.cpp: ResolveExtends.
//
// The view's own table absorbs its base's: a top-level key it gives replaces the base's; the
// [update], [print] and [bands] tables are merged key by key; columns, computes and texts are
// matched by name, a matched entry's keys replacing the base entry's (and its `remove` taking base
// keys away), an unmatched one added after the base's; [[lines]] given replace the base's lines.
// [remove] takes base columns, computes and texts away by name; `order` lists the columns in
// their new order (the select's).
#include "platform/dataview/view_extends.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace rt {
namespace {

const char* const kNamedLists[] = {"columns", "computes", "texts"};
const char* const kMergedTables[] = {"update", "print", "bands"};

// A fault of the view's changes, at a node of the file that states it.
[[noreturn]] void Refuse(const std::string& file, const toml::node& at, const std::string& message) {
  const auto& path = at.source().path;
  throw DefinitionError((path ? *path : file) + ": line " + std::to_string(at.source().begin.line) +
                        ": " + message);
}

std::vector<std::string> Names(const std::string& file, const toml::node& list, const std::string& what) {
  std::vector<std::string> names;
  const toml::array* array = list.as_array();
  if (array == nullptr) Refuse(file, list, what + " must be an array of names");
  for (const toml::node& item : *array) {
    auto name = item.value_exact<std::string>();
    if (!name) Refuse(file, item, what + " must be an array of names");
    names.push_back(*name);
  }
  return names;
}

std::optional<std::string> EntryName(const toml::table& entry) {
  if (auto name = entry.get_as<std::string>("name")) return name->get();
  return std::nullopt;
}

// Moves into `into` every key of `from` that `into` does not give.
void Absorb(toml::table& into, toml::table& from) {
  for (auto&& [key, node] : from) {
    if (!into.contains(key)) into.insert(key, std::move(node));
  }
}

// An entry of the view that changes the base entry of its name: it keeps its own keys, takes the
// base's others, and loses the base keys its `remove` names.
toml::table Changed(const std::string& file, toml::table entry, toml::table base, const std::string& what) {
  std::vector<std::string> dropped;
  if (const toml::node* remove = entry.get("remove")) {
    dropped = Names(file, *remove, what + ": 'remove'");
    for (const std::string& key : dropped) {
      if (!base.contains(key)) Refuse(file, *remove, what + ": 'remove' names '" + key + "', which the base does not set");
      if (entry.contains(key)) Refuse(file, *remove, what + ": '" + key + "' is both given and removed");
    }
    entry.erase("remove");
  }
  for (const std::string& key : dropped) base.erase(key);
  Absorb(entry, base);
  return entry;
}

// The base's list with the view's entries applied, by the rules in the file header.
toml::array MergedList(const std::string& file, const char* list, toml::array* own, toml::array* base,
                       const std::vector<std::string>& removed, const toml::node* removed_at) {
  const std::string kind = std::string(list).substr(0, std::string(list).size() - 1);  // "column"
  std::vector<toml::table*> own_entries;
  if (own != nullptr) {
    for (toml::node& node : *own) {
      toml::table* entry = node.as_table();
      if (entry == nullptr) Refuse(file, node, std::string("'") + list + "' must be an array of tables");
      own_entries.push_back(entry);
    }
  }
  std::vector<bool> used(own_entries.size(), false);
  std::vector<std::string> base_names;
  toml::array merged;
  if (base != nullptr) {
    for (toml::node& node : *base) {
      toml::table& entry = *node.as_table();  // the base was read whole: its lists hold tables
      std::optional<std::string> name = EntryName(entry);
      if (name) base_names.push_back(*name);
      if (name && std::find(removed.begin(), removed.end(), *name) != removed.end()) continue;
      bool changed = false;
      for (std::size_t i = 0; name && i < own_entries.size(); ++i) {
        if (used[i] || EntryName(*own_entries[i]) != name) continue;
        merged.push_back(Changed(file, std::move(*own_entries[i]), std::move(entry), kind + " '" + *name + "'"));
        used[i] = changed = true;
        break;
      }
      if (!changed) merged.push_back(std::move(entry));
    }
  }
  for (const std::string& name : removed) {
    if (std::find(base_names.begin(), base_names.end(), name) == base_names.end())
      Refuse(file, *removed_at, "[remove] " + std::string(list) + " names '" + name + "', which the base does not have");
  }
  for (std::size_t i = 0; i < own_entries.size(); ++i) {
    if (used[i]) continue;
    toml::table& entry = *own_entries[i];
    if (const toml::node* remove = entry.get("remove"))
      Refuse(file, *remove, kind + " '" + EntryName(entry).value_or("") + "' is not in the base, so it has nothing to remove");
    merged.push_back(std::move(entry));
  }
  return merged;
}

void Reorder(const std::string& file, toml::array& columns, const toml::node& order_at) {
  std::vector<std::string> order = Names(file, order_at, "'order'");
  toml::array ordered;
  std::vector<bool> taken(columns.size(), false);
  for (const std::string& name : order) {
    bool found = false;
    for (std::size_t i = 0; i < columns.size() && !found; ++i) {
      if (taken[i] || EntryName(*columns[i].as_table()) != name) continue;
      ordered.push_back(std::move(*columns[i].as_table()));
      taken[i] = found = true;
    }
    if (!found) Refuse(file, order_at, "'order' names '" + name + "', which is not a column of the view (or names it twice)");
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!taken[i])
      Refuse(file, order_at, "'order' leaves out column '" + EntryName(*columns[i].as_table()).value_or("") + "'");
  }
  columns = std::move(ordered);
}

toml::table Resolve(toml::table view, const std::string& file, const DefinitionRegistry::FindSource& find,
                    std::vector<std::string>& chain) {
  const toml::node* extends = view.get("extends");
  if (extends == nullptr) {
    for (const char* key : {"remove", "order"}) {
      if (const toml::node* n = view.get(key)) Refuse(file, *n, std::string("'") + key + "' needs 'extends'");
    }
    return view;
  }
  auto base_name = extends->value_exact<std::string>();
  if (!base_name || base_name->empty()) Refuse(file, *extends, "'extends' must be the name of a view");
  const std::string own_name = view.get_as<std::string>("name") ? view.get_as<std::string>("name")->get() : "";
  // A view extending its own name is a site's change to it: its base is the next one down.
  std::optional<DefinitionRegistry::Source> base_source =
      find ? find(*base_name, *base_name == own_name ? file : std::string()) : std::nullopt;
  if (!base_source) Refuse(file, *extends, "extends '" + *base_name + "', which is no view");
  chain.push_back(file);
  if (std::find(chain.begin(), chain.end(), base_source->file) != chain.end()) {
    std::string path;
    for (const std::string& f : chain) path += f + " -> ";
    Refuse(file, *extends, "extends '" + *base_name + "' in a circle: " + path + base_source->file);
  }
  toml::table base;
  try {
    base = toml::parse(base_source->text, base_source->file);
  } catch (const toml::parse_error& e) {
    throw DefinitionError(base_source->file + ": line " + std::to_string(e.source().begin.line) + ": " +
                          std::string(e.description()));
  }
  base = Resolve(std::move(base), base_source->file, find, chain);
  chain.pop_back();

  std::vector<std::string> removed[3];
  const toml::node* removed_at = view.get("remove");
  if (removed_at != nullptr) {
    const toml::table* remove = removed_at->as_table();
    if (remove == nullptr) Refuse(file, *removed_at, "[remove] must be a table of columns, computes and texts");
    for (auto&& [key, node] : *remove) {
      auto list = std::find_if(std::begin(kNamedLists), std::end(kNamedLists),
                               [&](const char* l) { return key.str() == l; });
      if (list == std::end(kNamedLists))
        Refuse(file, node, "[remove]: unknown key '" + std::string(key.str()) + "' (columns, computes or texts)");
      removed[list - std::begin(kNamedLists)] = Names(file, node, "[remove] " + std::string(key.str()));
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const char* list = kNamedLists[i];
    toml::array* own = view.get_as<toml::array>(list);
    if (view.contains(list) && own == nullptr) Refuse(file, *view.get(list), std::string("'") + list + "' must be an array of tables");
    toml::array merged = MergedList(file, list, own, base.get_as<toml::array>(list), removed[i], removed_at);
    view.insert_or_assign(list, std::move(merged));
  }
  for (const char* key : kMergedTables) {
    toml::table* own = view.get_as<toml::table>(key);
    toml::table* from = base.get_as<toml::table>(key);
    if (own != nullptr && from != nullptr) Absorb(*own, *from);
  }
  if (const toml::node* order = view.get("order")) {
    toml::array& columns = *view.get_as<toml::array>("columns");
    Reorder(file, columns, *order);
  }
  for (const char* key : {"extends", "remove", "order"}) view.erase(key);
  for (const char* key : {"extends"}) base.erase(key);
  Absorb(view, base);  // every other key the view does not give
  return view;
}

}  // namespace

toml::table ResolveExtends(toml::table view, const std::string& file, const DefinitionRegistry::FindSource& find) {
  std::vector<std::string> chain;
  return Resolve(std::move(view), file, find, chain);
}

}  // namespace rt
