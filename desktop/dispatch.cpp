// desktop/dispatch.cpp: script depth, deferred freeing of closed windows, exceptions as messages.
#include "desktop/dispatch.hpp"

#include "platform/ui/data_window.hpp"

#include <QMessageBox>
#include <QTimer>

#include "platform/db/transaction.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/registry.hpp"
#include "platform/value/format.hpp"

namespace desktop {

namespace {

int g_depth = 0;
bool g_destroy_pending = false;

std::function<void(const char*)>& Reporter() {
  static std::function<void(const char*)> reporter = [](const char* what) {
    QMessageBox::critical(nullptr, QString::fromUtf8("程序错误"), QString::fromUtf8(what));
  };
  return reporter;
}

void DestroyWhenIdle() {
  if (!g_destroy_pending) return;
  if (g_depth > 0) return;  // the script's end schedules it again
  g_destroy_pending = false;
  rt::ui::WindowRegistry::Instance().DestroyClosed();
}

}  // namespace

bool ScriptRunning() { return g_depth > 0; }

void ScheduleDestroyClosed() {
  g_destroy_pending = true;
  // Queued, not direct: the widget whose signal closed the window is still on the stack.
  QTimer::singleShot(0, [] { DestroyWhenIdle(); });
}

void SetErrorReporter(std::function<void(const char*)> reporter) {
  Reporter() = std::move(reporter);
}

bool Dispatch(const std::function<void()>& call) {
  struct Depth {
    Depth() { ++g_depth; }
    ~Depth() {
      if (--g_depth == 0 && g_destroy_pending) QTimer::singleShot(0, [] { DestroyWhenIdle(); });
    }
  } depth;
  // A script that threw midway may have left stock work pending: it is undone before the clerk
  // is told, so neither the box waits under the write lock nor the next COMMIT stores it.
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    sqlca.Rollback();
    Reporter()(e.what());
  } catch (...) {
    sqlca.Rollback();
    Reporter()("unknown error");
  }
  return false;
}

std::optional<std::string> DateFormMessage(const rt::ColumnDef& col) {
  const bool with_time = col.type.type == rt::Type::DateTime;
  if (col.edit != rt::EditStyle::Mask || col.mask.empty() ||
      (!with_time && col.type.type != rt::Type::Date)) {
    return std::nullopt;
  }
  const std::string label = col.label.empty() ? col.name : col.label;
  return label + "：请按 " + col.mask + " 的格式输入日期。";
}

namespace {

// A date cell refuses a date that stops short without a word (it may still be being typed);
// once the clerk tries to leave with it, they are told the form the cell expects. A complete
// date naming no day has been told already, by the control (QtFrontend::ItemError).
void TellDateForm(rt::ui::DataWindow& dw) {
  if (!dw.HasPendingEdit() || !dw.HasView() || dw.GetColumn() < 1) return;
  const rt::ColumnDef& col = dw.view().def().columns[static_cast<std::size_t>(dw.GetColumn() - 1)];
  const std::optional<std::string> message = DateFormMessage(col);
  if (!message) return;
  const rt::MaskResult r =
      rt::ParseWithDateMask(dw.GetText(), col.mask, col.type.type == rt::Type::DateTime);
  if (r.ok || !r.incomplete) return;  // refused by a script, or told already
  rt::ui::MessageBox("提示", *message, rt::ui::Icon::Exclamation);
}

}  // namespace

bool AcceptPendingEdit(rt::ui::DataWindow* dw, bool& accepting) {
  if (dw == nullptr || accepting) return true;
  accepting = true;
  int result = 1;
  Dispatch([&] {
    result = dw->AcceptText();
    if (result < 0) TellDateForm(*dw);
  });
  accepting = false;
  return result >= 0;
}

}  // namespace desktop
