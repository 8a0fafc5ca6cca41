// platform/dataview/display.cpp: drop-down child views and the text a clerk sees in a cell.
//
// A dddw column shows the display column of the child row whose data column holds the value; the
// child's hidden (filtered) rows count too, so a narrowed drop-down still names stored codes.
// A code-table column shows the text of its code. An unknown code shows as stored, so nothing
// the database holds is ever hidden from the clerk.
#include "platform/dataview/data_view_impl.hpp"
#include "platform/db/transaction.hpp"
#include "platform/value/format.hpp"
#include "platform/value/ops.hpp"

namespace rt {

DataView::Impl::Child* DataView::Impl::ChildOf(int column) {
  if (column < 0) return nullptr;
  const ColumnDef& col = def.columns[static_cast<size_t>(column)];
  if (!col.dddw) return nullptr;
  auto it = children.find(col.name);
  if (it == children.end()) {
    std::shared_ptr<const ViewDef> child_def;
    try {
      child_def = DefinitionRegistry::Instance().Get(col.dddw->view);
    } catch (const DefinitionError& e) {
      last_error = e.what();
      return nullptr;
    }
    Child child;
    child.view = std::make_unique<DataView>(child_def);
    it = children.emplace(col.name, std::move(child)).first;
  }
  Child& child = it->second;
  if (trans && child.view->transaction() != trans) child.view->SetTransObject(*trans);
  // Retrieved once, on its own select; a child that needs arguments is the caller's to retrieve.
  if (!child.retrieved && trans && trans->IsConnected() && child.view->def().arguments.empty()) {
    child.retrieved = true;
    child.view->Retrieve();
  }
  return &child;
}

// The first child row (shown, then hidden) whose text column `data` equals `key` as the database
// compares texts (trailing blanks ignored), through the child's index, made anew when its rows
// changed. The index points into the child's buffers, which stay put until they change.
const RowState* DataView::Impl::IndexedChildRow(Child& child, size_t data, const std::string& key) {
  Child::Index& ix = child.index;
  child.view->impl_->rows->ReadAll();
  const RowSet& rows = *child.view->impl_->rows;
  if (ix.rows != &rows || ix.generation != rows.generation()) {
    ix.by_key.clear();
    for (const auto* buf : {&rows.primary, &rows.filtered})
      for (const RowState& r : *buf) {
        std::string_view text;
        if (r.text(data, text)) ix.by_key.emplace(WithoutTrailingSpaces(text), &r);
      }
    ix.rows = &rows;
    ix.generation = rows.generation();
  }
  auto it = ix.by_key.find(WithoutTrailingSpaces(key));
  return it == ix.by_key.end() ? nullptr : it->second;
}

DataView* DataView::GetChild(const std::string& column) {
  int c = impl_->Column(column);
  if (c < 0) {
    impl_->last_error = "GetChild: '" + column + "' is not a column of view '" + name() + "'.";
    return nullptr;
  }
  if (!impl_->def.columns[static_cast<size_t>(c)].dddw) {
    impl_->last_error = "GetChild: column '" + column + "' has no drop-down view.";
    return nullptr;
  }
  Impl::Child* child = impl_->ChildOf(c);
  return child ? child->view.get() : nullptr;
}

std::string DataView::GetDisplayText(long row, const std::string& column) const {
  const Impl& m = *impl_;
  int c = m.Column(column);
  const RowState* r = m.rows->At(BufferKind::Primary, row);
  if (c < 0 || !r) return "";
  const ColumnDef& col = m.def.columns[static_cast<size_t>(c)];
  const Value v = r->current(static_cast<size_t>(c));
  if (v.IsNull()) return "";

  if (col.dddw) {
    // The child is a cache of this view, made on first use even from a const caller.
    Impl::Child* child = const_cast<Impl&>(m).ChildOf(c);
    if (child) {
      const DataView& cv = *child->view;
      int data = cv.impl_->Column(col.dddw->data);
      int shown = cv.impl_->Column(col.dddw->display);
      if (data >= 0 && shown >= 0) {
        // The child's key may be typed otherwise than this column (a long id shown for a text code).
        Value key = v.CastTo(cv.impl_->def.columns[static_cast<size_t>(data)].type.type);
        const RowState* found = nullptr;
        if (key.type() == Type::String && !key.IsNull()) {
          found = Impl::IndexedChildRow(*child, static_cast<size_t>(data), key.AsString());
        } else {
          cv.impl_->rows->ReadAll();
          for (const auto* buf : {&cv.impl_->rows->primary, &cv.impl_->rows->filtered}) {
            for (const RowState& cr : *buf) {
              auto cmp = Compare(cr.current(static_cast<size_t>(data)), key);
              if (cmp && *cmp == 0) {
                found = &cr;
                break;
              }
            }
            if (found) break;
          }
        }
        if (found) {
          const Value d = found->current(static_cast<size_t>(shown));
          return FormatValue(d, cv.impl_->def.columns[static_cast<size_t>(shown)].format);
        }
      }
    }
  }
  if (!col.codes.empty()) {
    std::string stored = v.ToText();
    std::string trimmed = TrimRight(stored);
    for (const auto& [display, code] : col.codes)
      if (code == stored || TrimRight(code) == trimmed) return display;
  }
  // A number column edited through a mask and given no display format shows as it is typed
  // ("80.0000"), so a line reads like the totals under it.
  bool number = col.type.type == Type::Decimal || col.type.type == Type::Long;
  if (col.format.empty() && col.edit == EditStyle::Mask && number && !col.mask.empty())
    return FormatValue(v, col.mask);
  return FormatValue(v, col.format);
}

}  // namespace rt
