// host/frame/scoped_write.hpp: ScopedWrite, the one road of every command that writes a bill.
//
// A scope holds the boxes shown meanwhile (HeldMessages) and ends with a ROLLBACK unless its
// command committed, whichever way it ends: an early return, a refusal, an exception. Guard()
// takes the write lock and reads the bill's stored status under it, checked against the
// statuses the command takes; it answers an outcome and shows nothing, so the window tells the
// clerk with its own words (Message) and the box waits until the transaction has ended.
//
//     host::ScopedWrite write;
//     if (write.Guard(billid, {"3", "4"}) != host::WriteOutcome::Held) {
//       f_box(write.Message(texts));      // shown after the ROLLBACK, when `write` ends
//       return;
//     }
//     ... statements, each checked: on -1 write.Fail() and tell ...
//     if (!write.Commit()) f_box(... write.error() ...);
//
// Scopes nest (a window's save check runs inside the frame's save): only the outermost one
// ends the transaction and shows the held boxes; an inner one's Guard, Fail and Commit act on
// the same transaction.
#pragma once

#include <string>
#include <vector>

#include "host/frame/held_messages.hpp"
#include "platform/value/value.hpp"

namespace rt::ui {
class DataWindow;
}

namespace host {

enum class WriteOutcome {
  Held,     // the write lock is held and the bill is stored in a status the command takes
  Gone,     // no bill of that id is stored; rolled back
  MovedOn,  // the bill is stored in another status; rolled back
  Failed,   // the lock, the read or a later statement failed; rolled back, error() says why
};

// A window's words for a guard that did not hold, after "单据<id>".
struct WriteTexts {
  std::string action;    // Gone: "单据<id>已经不存在,无法<action>!", the same in every window
  std::string moved_on;  // MovedOn: "单据<id>" + moved_on ("已不是已准备状态,无法保存!")
  // Failed: failed + the database's text. Whole, since not every window names the bill in it
  // ("单据<id>保存失败! error:", "保存失败! error:").
  std::string failed;
};

class ScopedWrite {
 public:
  explicit ScopedWrite(HeldMessages::Repeats repeats = HeldMessages::Repeats::Shown);
  ~ScopedWrite();
  ScopedWrite(const ScopedWrite&) = delete;
  ScopedWrite& operator=(const ScopedWrite&) = delete;

  // Takes the write lock (kept when held already) and reads the stored status of `billid`
  // under it: Held when it is one of `allowed`; otherwise rolled back with the outcome.
  [[nodiscard]] WriteOutcome Guard(const rt::Value& billid, const std::vector<std::string>& allowed);

  // Retrieves `view` under the lock with its database-error box answered quietly (the command
  // tells the failure once, in its words). False when the retrieve failed: then Fail() was done.
  [[nodiscard]] bool Read(rt::ui::DataWindow& view, const std::vector<rt::Value>& args);

  // A statement of the command failed: keeps sqlca.SQLErrText as error() and rolls back now.
  // Answers Failed.
  WriteOutcome Fail();
  // As Fail, with the reason given (a stock walk's, a view's own).
  WriteOutcome Fail(const std::string& error);
  // COMMIT. False when it failed: rolled back, error() the database's text.
  [[nodiscard]] bool Commit();
  // Ends the transaction now without a failure (a refusal the command found itself).
  void Rollback();

  WriteOutcome outcome() const { return outcome_; }
  const std::string& error() const { return error_; }
  const std::string& billid() const { return billid_; }        // as Guard was given it
  const std::string& stored_status() const { return stored_; }  // "" when none was read
  // The clerk's message for the outcome (Gone, MovedOn, Failed) in the window's words.
  std::string Message(const WriteTexts& texts) const;

  // True while a scope is open somewhere.
  static bool Active();

 private:
  HeldMessages held_;  // first member: shown only after the destructor's ROLLBACK
  bool outermost_;
  WriteOutcome outcome_ = WriteOutcome::Held;
  std::string error_, billid_, stored_;
};

}  // namespace host
