// outbound/notice/w_outstock_add.cpp: ue_add, what the notice window does after the frame's add.
//
// Head current (3): the container list is cleared and the line drop-downs are opened to every
// row; lines current (2): they are narrowed to the head's client; 1 clears the containers as 3
// does. The print tool goes off in every case, until a new bill's first save. When the clerk
// declines to drop unsaved changes, the bill shown keeps its container numbers too.
#include "outbound/common/line_filters.hpp"
#include "outbound/notice/w_outstock.hpp"

void w_outstock::ue_add() {
  w_bill::ue_add();
  dw_head->AcceptText();
  // The frame starts a new bill only when the clerk lets it drop unsaved changes; told "no" it
  // leaves the bill as it was, and so do we with its container numbers.
  if ((ii_currentdw == 1 || ii_currentdw == 3) && ib_new_bill) dw_container->Reset();

  namespace n = outbound::line_filters;
  if (ii_currentdw == 3) {
    wf_filter_child("materiel_code", n::AddOpenMaterial());
    wf_filter_child("spec", n::AddOpenStock());
    wf_filter_child("batch_no", n::AddOpenStock());
  }
  if (ii_currentdw == 2) {
    const rt::Value client = dw_head->GetItem(1, "customer");
    wf_filter_child("materiel_code", n::AddClientMaterial(client));
    wf_filter_child("spec", n::AddClientStock(client));
    wf_filter_child("batch_no", n::AddClientStock(client));
  }
  ole_1->Tool("btprint")->SetEnabled(false);
}
