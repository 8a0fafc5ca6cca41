// outbound/common/stored_lines.hpp: whether a page's lines are still the bill's lines as stored.
//
// A window that moves stock locks from what its page holds must not act on lines that another
// window (or program) has changed since the page read them: the locks would follow the page,
// not the bill. Read under the write lock, so nothing changes the lines before the COMMIT.
#pragma once

#include <string>

#include "platform/value/value.hpp"

namespace rt::ui {
class DataWindow;
}

namespace outbound {

// true when the stored lines of `billid` are exactly the lines `lines` retrieved (every buffer,
// deleted rows included, new rows left out), compared on material, space, unit, batch and the
// planned quantities as retrieved. false when they differ or the read failed (`*failed` set,
// SQLErrText says why). Reads inside sqlca and ends nothing.
bool LinesAsStored(const rt::ui::DataWindow& lines, const rt::Value& billid, bool* failed = nullptr);

}  // namespace outbound
