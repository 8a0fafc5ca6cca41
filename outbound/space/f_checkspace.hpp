// outbound/space/f_checkspace.hpp: f_checkspace, whether a space id names exactly one storage
// space of c_space.
//
// The save checks of the bill windows call it for every line's space id and report a false
// answer themselves; it shows nothing and never ends the caller's transaction.
#pragma once

#include <string>

#include "platform/value/value.hpp"

// True only when c_space holds exactly one row whose id equals `as_space` (trailing blanks
// ignored, as the database compares). False for a null id, an unknown id and a select that
// fails; after a false answer sqlca.SQLCode is -1 only when the select failed, so a caller tells
// a database error from an unknown space. One bound select on sqlca, no COMMIT or ROLLBACK.
bool f_checkspace(const rt::Value& as_space);
bool f_checkspace(const std::string& as_space);
