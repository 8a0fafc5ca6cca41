// tests/outbound/workflow/write_log.hpp: what one program's own connection has committed, row by
// row, on the bill and stock tables: how a command is judged while other programs write too.
//
// Triggers write each row the connection writes into a temporary table of its own, inside the
// same transaction, so a rollback takes the entries with it and only committed writes stay. No
// other connection sees the entries, and the windows' tables and their rows stay as they are.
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

// Once for the run's database, before the programs connect; "" or what failed.
std::string PrepareWriteLog();
// Starts logging on sqlca's connection (one program's); "" or what failed.
std::string StartWriteLog();
// The writes committed on it since the last call; outside any transaction only.
std::vector<Write> TakeCommittedWrites(std::string& error);

}  // namespace workflow
