// tests/outbound/workflow/write_log.hpp: what one program's own connection has committed, row by
// row, on the bill and stock tables: how a command is judged while other programs write too.
//
// Triggers of the connection's own write into a table of its own, inside the same transaction,
// so a rollback takes the entries with it and only committed writes stay. Nothing of the schema
// the windows use changes, and no other connection sees or fires them.
#pragma once

#include <string>
#include <vector>

namespace workflow {

struct Write {
  std::string table;       // b_outstock, b_outstock_detail, b_outstock_container, b_stock_sum
  char op = 'U';           // 'I', 'U' or 'D'
  std::string billid;      // of the bill the row belongs to; "" for stock
  std::string old_status;  // b_outstock only: before and after
  std::string new_status;
};

// Starts logging on sqlca's connection; "" or what failed.
std::string StartWriteLog();
// The writes committed since the last call (and forgets them); outside any transaction only.
std::vector<Write> TakeCommittedWrites(std::string& error);

}  // namespace workflow
