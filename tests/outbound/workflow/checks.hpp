// tests/outbound/workflow/checks.hpp: what must hold after every clerk action, read by SQL.
#pragma once

#include <map>
#include <string>

namespace workflow {

// How much of the database a refused command must have left as it was.
enum class Untouched {
  Everything,       // bills, lines, containers and stock
  StockAndLines,    // the stock and the lines' keys and quantities (a failed completion stores
                    // its head)
  Nothing,          // the command stores something of its own even when refused
};

// A text of every row of the tables `what` covers, to compare before and after an action.
std::string Digest(Untouched what);

// The on-hand stock as seeded: stock_id -> "amount weight" at four places.
std::map<long, std::string> ReadOnHand();

// "" when every stock row's on hand is its seeded value less the actual quantities of the lines
// on it of bills now completed ("9"); else the rows that differ. Also reports a lock ledger
// drift and a failed read.
std::string CheckStock(const std::map<long, std::string>& seeded);

// "" when no stock row holds a lock (every bill voided or completed); else how many do.
std::string LocksLeft();

}  // namespace workflow
