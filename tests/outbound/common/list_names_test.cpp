// tests/outbound/common/list_names_test.cpp: every bill list names the picker as the head does,
// by the employee's name, not by the code the bill stores.
#include <memory>

#include "platform/dataview/data_view.hpp"
#include "platform/ui/data_window.hpp"
#include "platform/dataview/definition.hpp"
#include "platform/db/transaction.hpp"
#include "tests/outbound/bill_fixture.hpp"

namespace {

using ListNames = BillTest;

TEST_F(ListNames, ThePickerIsNamedInEveryListAsInItsHead) {
  Exec("INSERT INTO c_employee (id, name) VALUES ('E001', '赵师傅')");
  Exec("INSERT INTO c_user (id, name) VALUES ('E002', '某用户')");  // a user is no picker
  const struct {
    const char* step;
    const char* status;
  } windows[] = {{"", "1"}, {"prepare_", "1"}, {"picking_", "2"},
                 {"commit_", "3"}, {"complete_", "4"}, {"query_", "9"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.step);
    Exec("DELETE FROM b_outstock");
    InsertBill("OS2607030001", "OR1", w.status);
    Exec("UPDATE b_outstock SET sort_man = 'E001'");
    const std::string prefix = std::string("d_") + w.step + "outstock_";
    rt::DataView list(rt::DefinitionRegistry::Instance().Get(prefix + "list"));
    rt::DataView head(rt::DefinitionRegistry::Instance().Get(prefix + "head"));
    list.SetTransObject(sqlca);
    head.SetTransObject(sqlca);
    ASSERT_EQ(list.Retrieve(), 1);
    ASSERT_EQ(head.Retrieve({S("OS2607030001")}), 1);
    EXPECT_EQ(head.GetDisplayText(1, "sort_man"), "赵师傅");
    EXPECT_EQ(list.GetDisplayText(1, "sort_man"), "赵师傅");
  }
}

}  // namespace
