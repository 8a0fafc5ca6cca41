// outbound/common/line_filters.hpp: the filter texts the bill windows (notice, picking) hand to
// the line drop-downs (material, spec, batch) of dw_detail, and the narrowing of one child.
//
// Built with outbound/common/filter_text.hpp: values as quoted literals, a null value makes the
// whole text null. The spec and batch children are stock rows, so their texts start with the
// stock clause. The "contains" comparisons are kept as the window has always had them: a client
// "C1" also admits "C10".
#pragma once

#include <string>

#include "platform/value/value.hpp"

namespace rt::ui {
class DataWindow;
}

namespace outbound::line_filters {

struct ChildFilters {
  rt::Value spec;
  rt::Value batch;
};

// Line row focus (dw_detail rowfocuschanged): A a new line without material, B a new line with
// one, C a stored line.
ChildFilters LineFocusNewWithoutMaterial(const rt::Value& client);
ChildFilters LineFocusNewWithMaterial(const rt::Value& client, const rt::Value& material);
ChildFilters LineFocusStored(const rt::Value& client, const rt::Value& material,
                             const rt::Value& spec);

// Order copy (dw_head itemchanged): by the client alone, by equality.
rt::Value OrderCopyMaterial(const rt::Value& client);
rt::Value OrderCopyStock(const rt::Value& client);  // spec and batch alike

// Loading a bill (dw_list2 rowfocuschanged).
rt::Value LoadMaterial(const rt::Value& list_client);
ChildFilters LoadStock(const rt::Value& head_client, const rt::Value& material,
                       const rt::Value& spec);

// Loading a bill in picking: the material by the list row's client, spec and batch by the head's
// client and the first line, "contains" as LoadStock; written as picking has always written them,
// to the blank (" customer =  'C1' ", two blanks before "like" and before the 规格 text's "and").
rt::Value PickingLoadMaterial(const rt::Value& list_client);
ChildFilters PickingLoadStock(const rt::Value& head_client, const rt::Value& material,
                              const rt::Value& spec);

// Picking: `text` narrowed further to the stock rows on `space` (the line's space), so only
// grades and batches the space holds are offered; a null or blank space adds nothing, a null
// text stays null.
rt::Value OnSpace(const rt::Value& text, const rt::Value& space);

// Line item change: a new material narrows spec and batch; a new spec narrows the batch.
rt::Value MaterialChanged(const rt::Value& material);
rt::Value SpecChanged(const rt::Value& material, const rt::Value& spec);

// The add command: head current opens the lists, lines current narrows them to the client.
rt::Value AddOpenMaterial();
rt::Value AddOpenStock();
rt::Value AddClientMaterial(const rt::Value& client);
rt::Value AddClientStock(const rt::Value& client);

// Narrows the drop-down child of `column` of `lines` with a complete filter text (null: every
// row again), through f_filter_dwc. A column without a child narrows nothing.
void FilterChild(rt::ui::DataWindow& lines, const std::string& column, const rt::Value& text);

}  // namespace outbound::line_filters
