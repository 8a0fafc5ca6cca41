// bench/load_road.hpp: the load's warehouse, and one program's clerk taking bills through the
// whole road in its own windows, timing every press.
//
// Every program makes its notices from the same few orders, so all of them lock and book the
// same stock rows: two clients (both confirmed for), each with a material charged by weight and
// one by volume, each lying on an own space and on a shared one, with stock for any load.
#pragma once

#include <memory>
#include <string>

namespace rt::ui {
class HeadlessFrontend;
}
class w_bill;

namespace bench {

// Seeds the master data, the stock and the orders into the database sqlca is connected to, in
// one transaction; "" or what failed.
std::string SeedLoadWarehouse();

class Road {
 public:
  explicit Road(int index);
  ~Road();
  // Bill `n` of this program from notice to completion; a step refused or failed ends the bill's
  // road there (counted).
  void Walk(long n);
  // One line per press: "<command>\t<done|completed|refused|failed>\t<ms>"; a fault as
  // "fault\t<text>".
  std::string Results() const { return results_; }

 private:
  // Presses `tool`, timed; answers whether the bill was then stored in one of `moved_to`.
  bool Press(w_bill& w, const char* tool, const std::string& command, const std::string& billid,
             const std::string& moved_to, const char* done = "done");
  // Lists the window's bills again and loads `billid`, timed as "find the bill in <where>".
  bool Find(w_bill& w, const std::string& where, const std::string& billid);
  void Record(const std::string& command, const char* outcome, double ms);

  int index_;
  std::unique_ptr<rt::ui::HeadlessFrontend> ui_;
  std::string results_;
};

}  // namespace bench
