// platform/db/server_dialect.hpp: the server's text of a statement written for both databases.
//
// The program's SQL is one text for both; the few phrases where the server says the same thing
// otherwise are rewritten here, and only here: the driver prepares what ServerText gives, and
// the view check (scripts/check-views.sh) and the speed program's raw side use it too, so that
// what they prepare is what the program prepares.
#pragma once

#include <string>
#include <vector>

namespace rt::db {

// `sql` in the server's dialect (the rewrites of server_dialect.cpp), parameters not renumbered.
std::string InServerDialect(const std::string& sql);
// `sql` as the server driver prepares it: in the server's dialect, its ':name' and '?'
// parameters numbered $1, $2 ... (NumberParameters); `names` gets one entry per number.
std::string ServerText(const std::string& sql, std::vector<std::string>& names);

}  // namespace rt::db
