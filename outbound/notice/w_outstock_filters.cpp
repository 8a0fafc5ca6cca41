// outbound/notice/w_outstock_filters.cpp: the line view's row-focus event, which narrows the
// lists of spec and batch to the line that became current (texts: outbound/common/line_filters).
#include "outbound/common/line_filters.hpp"
#include "outbound/notice/w_outstock.hpp"

using rt::ui::EventResult;

void w_outstock::wf_filter_child(const std::string& column, const rt::Value& text) {
  outbound::line_filters::FilterChild(*dw_detail, column, text);
}

EventResult w_outstock::dw_detail_rowfocuschanged(long currentrow) {
  w_bill::dw_detail_rowfocuschanged(currentrow);
  dw_detail->AcceptText();
  if (currentrow <= 0) return {};

  namespace n = outbound::line_filters;
  const rt::Value client = dw_head->GetItem(1, "customer");
  const rt::Value material = dw_detail->GetItem(currentrow, "materiel_code");
  rt::RowStatus status = dw_detail->GetItemStatus(currentrow, "");
  n::ChildFilters texts;
  if (status == rt::RowStatus::New || status == rt::RowStatus::NewModified) {
    // Only a null material takes A; an empty text is a material and takes B.
    texts = material.IsNull() ? n::LineFocusNewWithoutMaterial(client)
                              : n::LineFocusNewWithMaterial(client, material);
  } else {
    texts = n::LineFocusStored(client, material, dw_detail->GetItem(currentrow, "spec"));
  }
  wf_filter_child("spec", texts.spec);
  wf_filter_child("batch_no", texts.batch);
  return {};
}
