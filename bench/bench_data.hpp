// bench/bench_data.hpp: the benchmark's own warehouse: clients, materials, spaces, stock rows,
// outbound orders and notices in status "1", built at the size given on the command line.
//
// Every bill has its own order. The newest bill (BigBill) has `lines` lines, the one before it
// (BigBill10) ten times as many, to show that replacing lines grows linearly; every other bill has
// none. One more order (kBigOrder) has `lines` lines and no bill yet, for the order copy. Older
// bills (`others` of each of the statuses 2, 3, 4 and 9, ids OtherBillId) fill the lists of the
// later windows; they have orders but no lines and no locks, which no list looks at.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace bench {

struct Sizes {
  long bills = 100000;
  long lines = 1000;
  long clients = 200;
  long materials = 5000;
  long stock = 20000;
  long others = -1;  // bills of each later status; -1: a tenth of `bills`
  long Others() const { return others >= 0 ? others : bills / 10; }
};

inline constexpr const char* kOtherStatuses[] = {"2", "3", "4", "9"};

inline constexpr const char* kBigOrder = "ORBIG";
inline constexpr const char* kToday = "2026-07-03";  // the bench's fixed clock

std::string BillId(long i);   // bill i, 1-based: "OS24" and eight digits
std::string OrderId(long i);  // its order
std::string OtherBillId(int status_index, long i);  // i-th bill of kOtherStatuses[status_index]
std::string ClientId(long i); // client i, 1-based
std::string ClientOfBill(const Sizes& s, long i);
std::string BigBill(const Sizes& s);
std::string BigBill10(const Sizes& s);

// Fills a database that holds the schema and nothing else, in one transaction. Throws
// std::runtime_error with the database's message on failure.
void Generate(sqlite3* db, const Sizes& s);

// Checks the row counts and a few known rows; answers the faults found (empty when none).
std::vector<std::string> CheckData(sqlite3* db, const Sizes& s);

}  // namespace bench
