// desktop/dispatch.hpp: every call from a widget into the model goes through Dispatch().
//
// It counts how deeply scripts are running (a modal dialog runs inside its opener's script), frees
// closed windows only once no script runs any more (the registry's DestroyClosed rule: a script
// may finish after closing its own window), and turns an exception escaping a script into a
// ROLLBACK of any open transaction and a message, instead of ending the program inside a Qt
// slot.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace rt {
struct ColumnDef;
}
namespace rt::ui {
class DataWindow;
}

namespace desktop {

// Runs `call` as one piece of the clerk's input; answers false when it threw.
bool Dispatch(const std::function<void()>& call);

// AcceptText of the control's pending edit, dispatched; false when it was refused. `accepting`
// guards re-entry: a message box shown while AcceptText runs must not start another one.
bool AcceptPendingEdit(rt::ui::DataWindow* dw, bool& accepting);

// "计划时间：请按 yyyy-mm-dd hh:mm 的格式输入日期。" for a date or date-time column with an edit
// mask, whatever made its text no date; nullopt for any other column.
std::optional<std::string> DateFormMessage(const rt::ColumnDef& col);

// True while a script started by Dispatch runs (also inside a modal dialog it opened).
bool ScriptRunning();

// Frees closed windows now when no script runs, else as soon as the last one ends.
void ScheduleDestroyClosed();

// Where an exception is reported; the default shows a message box. Tests may replace it.
void SetErrorReporter(std::function<void(const char* what)> reporter);

}  // namespace desktop
