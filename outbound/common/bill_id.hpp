// outbound/common/bill_id.hpp: outbound bill ids, "OS" + yymmdd + a counter of the day.
//
// The counter is at least four digits ("0001"); the 10000th bill of a day gets "10000" and the
// id grows to 13 characters (billid holds 20). The next counter is read as a number over the
// ids of both b_outstock and b_outstock_container, so that an id under which container rows
// stand without a head is never drawn again, and so that "10000" sorts after "9999". Drawing and storing must run under one write lock (the
// caller takes it, see NextOutstockId) or two programs could draw the same id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/value/datetime.hpp"

namespace rt {
class Transaction;
}

namespace outbound {

// "OS" + the last two digits of the year + month "00" + day "00": "OS100703" for 2010-07-03.
std::string OutstockDayPrefix(const rt::Date& day);

// The prefix followed by the counter formatted "0000" (more digits kept as they are).
std::string FormatOutstockId(const std::string& prefix, int64_t counter);

// The next id of `day`: the highest counter of the day's ids in b_outstock and
// b_outstock_container plus one, "0001" when there is none. Reads only; takes no lock of its
// own. nullopt when the select fails (SQLCode -1, SQLErrText says why).
std::optional<std::string> NextOutstockId(rt::Transaction& trans, const rt::Date& day);

}  // namespace outbound
