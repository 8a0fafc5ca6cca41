// platform/db/statement.hpp: reading a SQL text's shape without a database: its first keyword
// and whether only blanks follow. Internal to platform/db; the drivers use it to tell the kind of
// a statement (driver.hpp) and to refuse a second statement in one text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt::db {

// The first keyword of `sql` in upper case, after blanks and comments.
std::string FirstKeyword(std::string_view sql);
// True when only blanks, ';' and comments are left in `rest`.
bool OnlyBlanks(std::string_view rest);

}  // namespace rt::db

namespace rt::db {

// `sql` with its parameters numbered as the server wants them: every '?' becomes the next $n,
// every ":name" the $n of that name (one number per name, however often it is used). Strings,
// quoted names, comments and "::" casts are left alone. `names` gets one entry per number, the
// name without its ':' ("" for a '?').
std::string NumberParameters(std::string_view sql, std::vector<std::string>& names);

}  // namespace rt::db
