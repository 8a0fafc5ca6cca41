// platform/dataview/view_extends.hpp: a view file that names its base (`extends = "<view>"`) and
// gives only what it changes, adds and removes, resolved into the whole view's TOML (FORMAT.md).
// Internal to the loader.
#pragma once

// Debian ships the header as toml.h; the single-header release calls it toml.hpp.
#if __has_include(<toml++/toml.hpp>)
#include <toml++/toml.hpp>
#else
#include <toml++/toml.h>
#endif

#include <string>

#include "platform/dataview/definition.hpp"

namespace rt {

// `view` (parsed from `file`) with its base chain merged in, and `extends`, `remove` and `order`
// consumed; a view that extends nothing comes back as it is. What comes from a base keeps the
// base's file and lines, so a later fault in it names them. Throws DefinitionError naming the
// file and line for a base that is missing or circular, and for changes that name nothing.
toml::table ResolveExtends(toml::table view, const std::string& file,
                           const DefinitionRegistry::FindSource& find);

}  // namespace rt
