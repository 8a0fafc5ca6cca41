// host/frame/held_messages.hpp: HeldMessages, which keeps information boxes back while a write
// transaction is open and shows them, in their order, once the scope ends.
//
// A box that waits for the clerk while sqlca holds the database's write lock blocks every other
// program on the same database until the clerk clicks. A save's refusals (a null column, two
// equal container numbers, "保存箱号信息失败") are found while the save's transaction is open:
// inside a HeldMessages scope they are queued instead and shown after the caller's COMMIT or
// ROLLBACK, texts and order unchanged. Only boxes with the single OK button, and a view's
// database-error box, are held, since nothing depends on their answer (1); a question is passed
// on at once, so a command must ask
// its questions before it opens a transaction. Once one box is held, every later OK box of the
// scope is held too, so the order never changes.
//
// Scopes nest: only the outermost one shows the held boxes. The frame's ue_save (w_bill,
// w_dw_father_1dw) opens one around its whole save, so ue_save_before and everything it calls
// get this for free; a window's own command that writes opens one itself:
//
//     host::HeldMessages held;        // first line of the command
//     ... checks, f_box, stores, COMMIT or ROLLBACK ...
//   // boxes held meanwhile are shown when `held` goes out of scope (or at held.Release()).
//
// End the transaction before the scope ends: a box still held when the scope ends while a
// transaction is open is shown all the same (never lost), so the rule above is the caller's.
//
// A command that runs the same save twice (a refused confirmation saving the status back) opens
// its scope with Repeats::ShownOnce: an OK box whose text the scope already showed or held is
// not shown again, so the clerk reads each refusal once. Only the outermost scope's choice counts.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/frontend.hpp"

namespace host {

class HeldMessages {
 public:
  enum class Repeats { Shown, ShownOnce };
  explicit HeldMessages(Repeats repeats = Repeats::Shown);
  ~HeldMessages();  // Release()
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  // Shows what is held (outermost scope only) and stops holding; later boxes show at once.
  void Release();

  // True while a scope is active somewhere.
  static bool Active();

 private:
  bool released_ = false;
};

}  // namespace host
