// outbound/common/bill_status.hpp: the one-character codes of b_outstock.status.
//
// A bill moves 1 -> 2 -> 3 -> 4 -> 9 through the workflow windows (picking may go 2 -> 4 at once),
// and any window before completion may void it (0). The texts are the code table's.
#pragma once

namespace outbound::status {

inline constexpr const char* kVoided = "0";     // "作废"
inline constexpr const char* kNotice = "1";     // "出库通知": every new head starts here
inline constexpr const char* kPrepared = "2";   // "已准备"
inline constexpr const char* kPicked = "3";     // "已拣货"
inline constexpr const char* kConfirmed = "4";  // "已确认"
inline constexpr const char* kCompleted = "9";  // "已完成"

}  // namespace outbound::status
