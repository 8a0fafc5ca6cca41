// platform/ui/data_window.cpp: the data-view control: its view (held or shared), the current row
// and column, selection, the forwarded engine calls and the raising of its events.
// The edit cycle (SetEditText, AcceptText) is in data_window_edit.cpp.
#include "platform/ui/data_window.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/db/transaction.hpp"
#include "platform/ui/frontend.hpp"
#include "platform/ui/window.hpp"

namespace rt::ui {

// A new control has no view. Until SetDataObject or ShareData gives it one, the forwarded calls
// answer -1, 0 or a null, and view() throws.
DataWindow::DataWindow(std::string name) : Control(ControlKind::DataWindow, std::move(name)) {}

// The loop runs over a copy of sharers_ because each ShareDataOff erases its control from this
// very list. DetachView has to run in the body: owned_ is destroyed after it, and RemoveObserver
// needs the view alive.
DataWindow::~DataWindow() {
  // Controls still sharing these rows are left without a view rather than with a dangling one.
  for (DataWindow* s : std::vector<DataWindow*>(sharers_)) s->ShareDataOff();
  ShareDataOff();
  DetachView();
}

// ---- the view ----

void DataWindow::AttachView(rt::DataView* view) {
  // Precondition: the previous view is already detached, as this only overwrites the pointer and
  // would leave the control registered with the old view.
  view_ = view;
  view_->AddObserver(this);
  current_row_ = 0;
  current_column_ = FirstTabColumn();
  pending_.reset();
  // Sized by RowsRead rather than RowCount, so attaching does not read the rest of a list that is
  // only partly read. A row beyond the flags counts as not selected.
  selected_.assign(static_cast<std::size_t>(view_->RowsRead()), false);
  // The first row becomes current silently here; no rowfocuschanged is raised for attaching a
  // view.
  if (view_->HasRow(1)) current_row_ = 1;
  Notify(Change::Content);
}

// Leaves owned_ alone and notifies nobody. A caller that replaces or releases owned_ must call
// this first, because RemoveObserver goes through view_.
void DataWindow::DetachView() {
  if (view_ != nullptr) view_->RemoveObserver(this);
  view_ = nullptr;
  current_row_ = 0;
  current_column_ = 0;
  pending_.reset();
  selected_.clear();
}

// Controls that were showing the old rows end up without a view; they are not moved over to the
// new one and must call ShareData again.
void DataWindow::SetDataObject(const std::string& view_name) {
  auto made = rt::DataView::Create(view_name);  // throws before anything here changes
  for (DataWindow* s : std::vector<DataWindow*>(sharers_)) s->ShareDataOff();
  ShareDataOff();
  DetachView();
  // This assignment destroys the view held before, which is why DetachView comes first.
  owned_ = std::move(made);
  AttachView(owned_.get());
}

// Same order as the overload by name: build the new view, release the sharers and the old view,
// then attach.
void DataWindow::SetDataObject(std::shared_ptr<const rt::ViewDef> def) {
  auto made = std::make_unique<rt::DataView>(std::move(def));
  for (DataWindow* s : std::vector<DataWindow*>(sharers_)) s->ShareDataOff();
  ShareDataOff();
  DetachView();
  owned_ = std::move(made);
  AttachView(owned_.get());
}

const std::string& DataWindow::dataobject() const {
  // The answer is a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  return view_ != nullptr ? view_->name() : none;
}

int DataWindow::ShareData(DataWindow& primary) {
  // Sharing goes to the control that holds the rows, not to another sharer. If B already shows A's
  // rows, C.ShareData(B) registers C with A, so C keeps its rows when B stops sharing.
  DataWindow* holder = primary.primary_ != nullptr ? primary.primary_ : &primary;
  // Checked before anything is released, so a refused call leaves the present view in place. A
  // control cannot share from itself, nor from one that shows its own rows.
  if (holder == this || holder->view_ == nullptr) return -1;
  ShareDataOff();
  DetachView();
  owned_.reset();
  primary_ = holder;
  holder->sharers_.push_back(this);
  AttachView(holder->view_);
  return 1;
}

// Answers -1 when the control was not sharing, which internal callers ignore. Afterwards the
// control has no view at all: ShareData gave up any view of its own, so there is none to return
// to.
int DataWindow::ShareDataOff() {
  if (primary_ == nullptr) return -1;
  auto& list = primary_->sharers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  primary_ = nullptr;
  DetachView();
  Notify(Change::Content);
  return 1;
}

rt::DataView& DataWindow::view() {
  if (view_ == nullptr) throw std::logic_error(name() + " has no data object");
  return *view_;
}

const rt::DataView& DataWindow::view() const {
  if (view_ == nullptr) throw std::logic_error(name() + " has no data object");
  return *view_;
}

// A snapshot by value, the same whichever member asks. Callers can loop over it while event
// handlers change sharers_.
std::vector<DataWindow*> DataWindow::Group() {
  DataWindow* holder = primary_ != nullptr ? primary_ : this;
  std::vector<DataWindow*> group{holder};
  group.insert(group.end(), holder->sharers_.begin(), holder->sharers_.end());
  return group;
}

int DataWindow::FirstTabColumn() const {
  if (view_ == nullptr) return 0;
  const auto& cols = view_->def().columns;
  int best = 0;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    // best is 1-based with 0 for none yet, hence the best - 1. Tab orders 0, 20, 10 give column 3;
    // on a tie the earlier column wins because the comparison is strict. With no positive tab
    // order the first column is taken.
    if (cols[i].tab > 0 && (best == 0 || cols[i].tab < cols[best - 1].tab)) {
      best = static_cast<int>(i) + 1;
    }
  }
  return best != 0 ? best : (cols.empty() ? 0 : 1);
}

// ---- engine notices: the current row and the selection follow the rows ----

// The notices come in the middle of an engine call, so they only move the current row; the
// control's own call raises rowfocuschanged once the engine is through (TellMovedRows).

void DataWindow::RowsReset() {
  // Applies to each control in the group, since Retrieve sets the flag on all of them. Without it
  // the reset would mark a move that AfterRetrieve is about to raise anyway.
  if (retrieving_) return;  // the retrieve sets the current row itself
  pending_.reset();
  selected_.assign(static_cast<std::size_t>(view_->RowsRead()), false);
  if (!view_->HasRow(1)) {
    if (current_row_ != 0) MarkMoved(0);
  } else if (current_row_ == 0 || !view_->HasRow(current_row_)) {
    // From no current row it goes to row 1, from a row that no longer exists to the last one: row
    // 8 with 5 rows left becomes 5. If the number still exists it stays and no event is marked,
    // even when other data now stands there.
    MarkMoved(current_row_ == 0 ? 1 : view_->RowCount());
  }
  Notify(Change::Content);
}

void DataWindow::RowInserted(long row) {
  // Row numbers count from 1 and the flags from 0. A row inserted beyond the flags needs none, as
  // a missing flag reads as not selected.
  if (row >= 1 && static_cast<std::size_t>(row - 1) <= selected_.size()) {
    selected_.insert(selected_.begin() + (row - 1), false);
  }
  if (current_row_ == 0) {
    MarkMoved(row);  // the first row of an empty view becomes current
  } else if (row <= current_row_) {
    // With row 4 current, an insert at 2 or at 4 makes it 5, and an insert at 5 leaves it at 4.
    // The current row is still the same one, so no rowfocuschanged is marked.
    ++current_row_;  // the same row, one further down
  }
  Notify(Change::Content);
}

// Called while the row is still in the view, so RowCount() includes it and the count afterwards is
// one less.
void DataWindow::RowAboutToBeRemoved(long row) {
  if (row >= 1 && static_cast<std::size_t>(row) <= selected_.size()) {
    selected_.erase(selected_.begin() + (row - 1));
  }
  if (row < current_row_) {
    --current_row_;
  } else if (row == current_row_) {
    pending_.reset();  // the cell being typed in goes with its row
    // With 5 rows, removing current row 5 gives min(5, 4) = 4. Removing current row 2 keeps the
    // number 2, but the next row has slid into it, so the move is marked all the same. Removing
    // the only row gives 0.
    MarkMoved(std::min(current_row_, view_->RowCount() - 1));
  }
  Notify(Change::Content);
}

// Several notices within one engine call leave a single flag and the latest row, so the control
// gets one rowfocuschanged.
void DataWindow::MarkMoved(long row) {
  current_row_ = row;
  row_moved_ = true;
}

// Covers the whole group, because an engine call made through one control also moves the current
// row of the others that show these rows.
void DataWindow::TellMovedRows() {
  for (DataWindow* m : Group()) {
    if (m->row_moved_) {
      // Cleared before the event is raised: a handler may make an engine call that comes back
      // here, and would otherwise get the same move again.
      m->row_moved_ = false;
      m->MoveToRow(m->current_row_);
    }
  }
}

// Neither checks the row nor accepts the pending edit; SetRow does both before it comes here.
void DataWindow::MoveToRow(long row) {
  current_row_ = row;
  Notify(Change::State);
  RaiseRowFocusChanged(row);
}

void DataWindow::AfterRetrieve() {
  pending_.reset();
  // The view is tested because Retrieve calls this for one control after another, and a
  // rowfocuschanged handler of an earlier one may have taken this control's view away.
  selected_.assign(view_ != nullptr ? static_cast<std::size_t>(view_->RowsRead()) : 0, false);
  Notify(Change::Content);
  // Raised even if row 1 was current before, since the row now holds newly retrieved data.
  MoveToRow(view_ != nullptr && view_->HasRow(1) ? 1 : 0);
}

// ---- forwarded engine calls ----

int DataWindow::SetTransObject(rt::Transaction& trans) {
  if (view_ == nullptr) return -1;
  view_->SetTransObject(trans);
  return 1;
}

std::string DataWindow::ErrorText() const {
  rt::Transaction* t = view_->transaction();
  // The transaction's text comes first; the view's own error is used when there is no transaction
  // or its text is empty.
  if (t != nullptr && !t->SQLErrText.empty()) return t->SQLErrText;
  return view_->LastError();
}

void DataWindow::TellDbError(const std::string& text) {
  rt::Transaction* t = view_->transaction();
  long code = t != nullptr ? t->SQLCode : -1;
  // A dberror handler that answers nonzero has dealt with the error, and the front end is not
  // told. Without a transaction the code passed on is -1.
  if (RaiseDbError(code, text) == 0) frontend().DatabaseError(*this, code, text);
}

rt::RetrieveCount DataWindow::Retrieve(const std::vector<rt::Value>& args) {
  if (view_ == nullptr) return rt::RetrieveCount(-1);
  auto group = Group();
  // From here until the flags are cleared, the controls in the group ignore RowsReset. A pending
  // edit is not accepted by a retrieve; AfterRetrieve drops it.
  for (DataWindow* m : group) m->retrieving_ = true;
  rt::RetrieveCount rows = view_->Retrieve(args);
  for (DataWindow* m : group) {
    m->retrieving_ = false;
    // Drops moves marked by notices during the retrieve, as AfterRetrieve raises rowfocuschanged
    // itself and a leftover flag would raise it twice.
    m->row_moved_ = false;
  }
  // A second loop, so that every flag is down before the first handler runs. A handler that
  // inserts or filters rows is then followed by all the controls. This also runs after a failed
  // retrieve, before dberror.
  for (DataWindow* m : group) m->AfterRetrieve();
  if (rows.Failed()) {
    TellDbError(ErrorText());
  } else {
    RaiseRetrieveEnd(rows);
  }
  return rows;
}

rt::RetrieveCount DataWindow::Retrieve(const std::string& arg) {
  return Retrieve(std::vector<rt::Value>{rt::Value::FromString(arg)});
}


int DataWindow::DeleteRow(long row) {
  if (view_ == nullptr) return -1;
  if (row == 0) row = current_row_;
  int result = view_->DeleteRow(row);
  // The move is told only after the engine has finished, so a rowfocuschanged handler sees the row
  // already gone. When no row was marked, nothing is raised.
  TellMovedRows();
  return result;
}

long DataWindow::InsertRow(long before) {
  if (view_ == nullptr) return -1;
  // The number is the one the engine gave. In a view that already had rows the new row does not
  // become current; the caller uses SetRow for that.
  long row = view_->InsertRow(before);
  TellMovedRows();
  return row;
}

int DataWindow::Reset() {
  if (view_ == nullptr) return -1;
  int result = view_->Reset();
  TellMovedRows();
  return result;
}
long DataWindow::RowCount() const { return view_ ? view_->RowCount() : 0; }
bool DataWindow::HasRow(long row) const { return view_ != nullptr && view_->HasRow(row); }
long DataWindow::DeletedCount() const { return view_ ? view_->DeletedCount() : 0; }
long DataWindow::ModifiedCount() const { return view_ ? view_->ModifiedCount() : 0; }
long DataWindow::FilteredCount() const { return view_ ? view_->FilteredCount() : 0; }
long DataWindow::RowsCopy(long row, long before) {
  if (view_ == nullptr) return -1;
  long copy = view_->RowsCopy(row, before);
  TellMovedRows();
  return copy;
}

rt::Value DataWindow::GetItem(long row, const std::string& column) const {
  return view_ ? view_->GetItem(row, column) : rt::Value();
}
rt::Value DataWindow::GetItem(long row, int column) const {
  return view_ ? view_->GetItem(row, column) : rt::Value();
}
std::string DataWindow::GetItemString(long row, const std::string& column) const {
  return view_ ? view_->GetItemString(row, column) : std::string();
}
int DataWindow::SetItem(long row, const std::string& column, const rt::Value& value) {
  return view_ ? view_->SetItem(row, column, value) : -1;
}
int DataWindow::SetItem(long row, int column, const rt::Value& value) {
  return view_ ? view_->SetItem(row, column, value) : -1;
}
rt::RowStatus DataWindow::GetItemStatus(long row, const std::string& column,
                                        rt::BufferKind buffer) const {
  // Without a view the answer is NotModified, the same as for an unchanged item.
  return view_ ? view_->GetItemStatus(row, column, buffer) : rt::RowStatus::NotModified;
}
int DataWindow::SetItemStatus(long row, const std::string& column, rt::BufferKind buffer,
                              rt::RowStatus status) {
  return view_ ? view_->SetItemStatus(row, column, buffer, status) : -1;
}

int DataWindow::Update(bool accept, bool reset) {
  if (view_ == nullptr) return -1;
  // With accept false the typed text stays pending and is not part of what is saved. Text that
  // AcceptText drops does not stop the update, only a refusal does.
  if (accept && AcceptText() < 0) return -1;
  int result = view_->Update(reset);
  if (result < 0) TellDbError(ErrorText());
  return result;
}

void DataWindow::SetHScrollBar(bool on) {
  hscrollbar_ = on;
  Notify(Change::State);
}

void DataWindow::SetVScrollBar(bool on) {
  vscrollbar_ = on;
  Notify(Change::State);
}

int DataWindow::ResetUpdate() { return view_ ? view_->ResetUpdate() : -1; }

int DataWindow::SetFilter(const std::string& text) { return view_ ? view_->SetFilter(text) : -1; }
int DataWindow::Filter() {
  if (view_ == nullptr) return -1;
  int result = view_->Filter();
  // A filter can leave fewer rows than the current row number. RowsReset has then marked the move,
  // and it is raised here.
  TellMovedRows();
  return result;
}
int DataWindow::SetSort(const std::string& text) { return view_ ? view_->SetSort(text) : -1; }
int DataWindow::Sort() {
  if (view_ == nullptr) return -1;
  int result = view_->Sort();
  TellMovedRows();
  return result;
}
rt::DataView* DataWindow::GetChild(const std::string& column) {
  return view_ ? view_->GetChild(column) : nullptr;
}
std::string DataWindow::Describe(const std::string& property) const {
  return view_ ? view_->Describe(property) : "!";
}
std::string DataWindow::Modify(const std::string& text) {
  if (view_ == nullptr) return name() + " has no data object";
  std::string result = view_->Modify(text);
  // Redraws whatever the answer is, including when the view returns an error text.
  Notify(Change::Content);
  return result;
}
rt::Value DataWindow::GetComputed(const std::string& name, long row) const {
  return view_ ? view_->GetComputed(name, row) : rt::Value();
}

// ---- current row and column, selection ----

int DataWindow::SetRow(long row) {
  if (view_ == nullptr || !HasRow(row)) return -1;
  // Comes before AcceptText, so setting the row that is already current leaves a pending edit
  // pending.
  if (row == current_row_) return 1;
  if (AcceptText() < 0) return -1;
  // The edit's itemchanged may have removed rows.
  if (!HasRow(row)) return -1;
  // current_row_ is read after AcceptText, whose handlers may have shifted it, so the event gets
  // the up-to-date number.
  if (RaiseRowFocusChanging(current_row_, row) != 0) return -1;
  MoveToRow(row);
  return 1;
}

int DataWindow::ScrollToRow(long row) {
  if (!HasRow(1)) return -1;
  // Of 10 rows, row 99 becomes 10 and row -3 becomes 1. HasRow is asked first so that an existing
  // row does not cause the whole list to be read; RowCount is needed only past the end.
  return SetRow(HasRow(row) ? std::max(row, 1L) : row < 1 ? 1 : RowCount());
}

std::string DataWindow::GetColumnName() const {
  if (view_ == nullptr || current_column_ < 1) return "";
  return view_->def().columns[current_column_ - 1].name;
}

int DataWindow::SetColumn(const std::string& column) {
  if (view_ == nullptr) return -1;
  int index = view_->def().ColumnIndex(column);
  if (index < 0) return -1;
  return SetColumn(index + 1);  // ColumnIndex counts from 0
}

int DataWindow::SetColumn(int column) {
  if (view_ == nullptr || column < 1 || column > static_cast<int>(view_->def().columns.size())) {
    return -1;
  }
  // As in SetRow, staying on the same column does not accept the pending edit.
  if (column == current_column_) return 1;
  // A refused edit keeps the current column, so the clerk stays in the cell being corrected.
  if (AcceptText() < 0) return -1;
  current_column_ = column;
  Notify(Change::State);
  RaiseItemFocusChanged(current_row_, Dwo{view_->def().columns[column - 1].name});
  return 1;
}

int DataWindow::SelectRow(long row, bool select) {
  if (row == 0) {
    // RowCount reads the list to its end, so selecting all includes rows that had not been read
    // yet.
    selected_.resize(static_cast<std::size_t>(RowCount()), false);
    std::fill(selected_.begin(), selected_.end(), select);
  } else if (HasRow(row)) {
    // Rows read since the retrieve are not selected.
    if (selected_.size() < static_cast<std::size_t>(view_->RowsRead()))
      selected_.resize(static_cast<std::size_t>(view_->RowsRead()), false);
    selected_[static_cast<std::size_t>(row - 1)] = select;
  } else {
    return -1;
  }
  Notify(Change::State);
  return 1;
}

bool DataWindow::IsSelected(long row) const {
  // Rows outside the flags are not selected, and asking does not read more of the list.
  return row >= 1 && static_cast<std::size_t>(row) <= selected_.size() &&
         selected_[static_cast<std::size_t>(row - 1)];
}

long DataWindow::GetSelectedRow(long after) const {
  // To walk the selection, start with 0 and pass each answer back in. With rows 2 and 5 selected,
  // 0 gives 2, 2 gives 5 and 5 gives 0, which ends the walk. A negative start counts as 0.
  for (long r = std::max(0L, after) + 1; r <= static_cast<long>(selected_.size()); ++r) {
    if (selected_[static_cast<std::size_t>(r - 1)]) return r;
  }
  return 0;
}

// ---- input from the front end ----

long DataWindow::InputClick(long row, const std::string& column, int x, int y) {
  SetFocus();
  long result = RaiseClicked(x, y, row, Dwo{column});
  // The column changes only once the row change has succeeded, so a refused edit or a refusing
  // rowfocuschanging leaves both. A name that is not among the view's columns moves the row only.
  if (result == 0 && HasRow(row) && SetRow(row) == 1 && !column.empty() &&
      view_->def().ColumnIndex(column) >= 0) {
    SetColumn(column);
  }
  return result;
}

long DataWindow::InputDoubleClick(long row, const std::string& column, int x, int y) {
  // The click's answer is not used: doubleclicked is raised even when clicked answered nonzero.
  InputClick(row, column, x, y);
  return RaiseDoubleClicked(x, y, row, Dwo{column});
}

long DataWindow::InputRightClick(long row, const std::string& column, int x, int y) {
  SetFocus();
  // A right click leaves the current row and column alone; the handler gets the clicked row as an
  // argument.
  return RaiseRButtonDown(x, y, row, Dwo{column});
}

long DataWindow::InputKey(int key_code, int key_flags) {
  SetFocus();
  return RaiseKey(key_code, key_flags);
}

// ---- raising events: the window's slot, else the control class's handler ----

long DataWindow::RaiseItemChanged(long row, Dwo dwo, const std::string& data) {
  // When the slot is filled the virtual handler does not run by itself; the slot's function must
  // call it if both are wanted.
  return Answer(on.itemchanged ? on.itemchanged(row, dwo, data) : itemchanged(row, dwo, data));
}
long DataWindow::RaiseItemError(long row, Dwo dwo, const std::string& data) {
  return Answer(on.itemerror ? on.itemerror(row, dwo, data) : itemerror(row, dwo, data));
}
long DataWindow::RaiseEditChanged(long row, Dwo dwo, const std::string& data) {
  return Answer(on.editchanged ? on.editchanged(row, dwo, data) : editchanged(row, dwo, data));
}
long DataWindow::RaiseRowFocusChanging(long currentrow, long newrow) {
  return Answer(on.rowfocuschanging ? on.rowfocuschanging(currentrow, newrow)
                                    : rowfocuschanging(currentrow, newrow));
}
long DataWindow::RaiseRowFocusChanged(long currentrow) {
  return Answer(on.rowfocuschanged ? on.rowfocuschanged(currentrow) : rowfocuschanged(currentrow));
}
long DataWindow::RaiseItemFocusChanged(long row, Dwo dwo) {
  return Answer(on.itemfocuschanged ? on.itemfocuschanged(row, dwo) : itemfocuschanged(row, dwo));
}
long DataWindow::RaiseClicked(int xpos, int ypos, long row, Dwo dwo) {
  return Answer(on.clicked ? on.clicked(xpos, ypos, row, dwo) : clicked(xpos, ypos, row, dwo));
}
long DataWindow::RaiseDoubleClicked(int xpos, int ypos, long row, Dwo dwo) {
  return Answer(on.doubleclicked ? on.doubleclicked(xpos, ypos, row, dwo)
                                 : doubleclicked(xpos, ypos, row, dwo));
}
long DataWindow::RaiseRButtonDown(int xpos, int ypos, long row, Dwo dwo) {
  return Answer(on.rbuttondown ? on.rbuttondown(xpos, ypos, row, dwo)
                               : rbuttondown(xpos, ypos, row, dwo));
}
long DataWindow::RaiseKey(int key_code, int key_flags) {
  return Answer(on.key ? on.key(key_code, key_flags) : key(key_code, key_flags));
}
long DataWindow::RaiseRetrieveEnd(rt::RetrieveCount rowcount) {
  return Answer(on.retrieveend ? on.retrieveend(rowcount) : retrieveend(rowcount));
}
long DataWindow::RaiseDbError(long sqldbcode, const std::string& sqlerrtext) {
  return Answer(on.dberror ? on.dberror(sqldbcode, sqlerrtext) : dberror(sqldbcode, sqlerrtext));
}

// The focus handlers cannot refuse, as their answer is discarded here. TriggerEvent calls them
// directly because it has to return that answer.
void DataWindow::OnGetFocus() { Answer(on.getfocus ? on.getfocus() : getfocus()); }
void DataWindow::OnLoseFocus() { Answer(on.losefocus ? on.losefocus() : losefocus()); }

// Only raises the event. Triggering rowfocuschanged with 5 does not make row 5 current, and
// triggering itemchanged places no value in the row. Names must match exactly, in lower case.
long DataWindow::TriggerEvent(const std::string& event, const EventArgs& a) {
  auto i = [&a](std::size_t n) { return static_cast<int>(ArgLong(a, n)); };
  if (event == "itemchanged") return RaiseItemChanged(ArgLong(a, 0), ArgDwo(a, 1), ArgString(a, 2));
  if (event == "itemerror") return RaiseItemError(ArgLong(a, 0), ArgDwo(a, 1), ArgString(a, 2));
  if (event == "editchanged") return RaiseEditChanged(ArgLong(a, 0), ArgDwo(a, 1), ArgString(a, 2));
  if (event == "rowfocuschanging") return RaiseRowFocusChanging(ArgLong(a, 0), ArgLong(a, 1));
  if (event == "rowfocuschanged") return RaiseRowFocusChanged(ArgLong(a, 0));
  if (event == "itemfocuschanged") return RaiseItemFocusChanged(ArgLong(a, 0), ArgDwo(a, 1));
  if (event == "clicked") return RaiseClicked(i(0), i(1), ArgLong(a, 2), ArgDwo(a, 3));
  if (event == "doubleclicked") return RaiseDoubleClicked(i(0), i(1), ArgLong(a, 2), ArgDwo(a, 3));
  if (event == "rbuttondown") return RaiseRButtonDown(i(0), i(1), ArgLong(a, 2), ArgDwo(a, 3));
  if (event == "key") return RaiseKey(i(0), i(1));
  if (event == "retrieveend") return RaiseRetrieveEnd(rt::RetrieveCount(ArgLong(a, 0)));
  if (event == "dberror") return RaiseDbError(ArgLong(a, 0), ArgString(a, 1));
  if (event == "getfocus") return Answer(on.getfocus ? on.getfocus() : getfocus());
  if (event == "losefocus") return Answer(on.losefocus ? on.losefocus() : losefocus());
  return -1;
}

}  // namespace rt::ui
