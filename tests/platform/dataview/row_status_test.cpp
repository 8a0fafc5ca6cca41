// tests/platform/dataview/row_status_test.cpp: row and column statuses through insert, set item,
// copy, delete, retrieve and update, as a table of transitions; buffers and counts beside them.
#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

TEST_F(ViewTest, Status_TableOfTransitions) {
  // Each case starts the bill list from a fresh retrieve, runs its steps on row 1 or a new row,
  // then checks the row's status and the status of column `memo`.
  struct Case {
    const char* name;
    const char* steps;  // i = insert, k = set the key, s = set memo, e = set memo to its own value, c = copy row 1,
                        // u = update (and commit), r = retrieve
    RowStatus row, memo;
  };
  const Case cases[] = {
      {"retrieved row is not modified", "", RowStatus::NotModified, RowStatus::NotModified},
      {"set item on a stored row", "s", RowStatus::DataModified, RowStatus::DataModified},
      {"set item to the same value still marks", "e", RowStatus::DataModified, RowStatus::DataModified},
      {"insert gives new", "i", RowStatus::New, RowStatus::NotModified},
      {"set item on a new row", "is", RowStatus::NewModified, RowStatus::DataModified},
      {"copy is new and modified", "c", RowStatus::NewModified, RowStatus::DataModified},
      {"update resets a changed row", "su", RowStatus::NotModified, RowStatus::NotModified},
      {"update stores a new row", "iksu", RowStatus::NotModified, RowStatus::NotModified},
      {"update leaves an untouched new row new", "iu", RowStatus::New, RowStatus::NotModified},
      {"retrieve resets", "sr", RowStatus::NotModified, RowStatus::NotModified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(list->Retrieve(), 3);
    long row = 1;
    for (const char* p = c.steps; *p; ++p) {
      switch (*p) {
        case 'i': row = list->InsertRow(0); break;
        case 'k': ASSERT_EQ(list->SetItem(row, "billid", S("CK9999")), 1); break;
        case 's': ASSERT_EQ(list->SetItem(row, "memo", S("x")), 1); break;
        case 'e': ASSERT_EQ(list->SetItem(row, "memo", list->GetItem(row, "memo")), 1); break;
        case 'c':
          row = list->RowsCopy(1);
          ASSERT_EQ(row, 2);
          list->SetItem(row, "billid", S("CK0001B"));
          break;
        case 'u':
          ASSERT_EQ(list->Update(), 1) << list->LastError();
          ASSERT_EQ(db.Commit(), 0);
          break;
        case 'r': ASSERT_GE(list->Retrieve(), 0); break;
      }
    }
    EXPECT_EQ(list->GetItemStatus(row, ""), c.row);
    EXPECT_EQ(list->GetItemStatus(row, "memo"), c.memo);
    db.Rollback();
    (void)db.ExecuteScript("DELETE FROM b_outstock WHERE billid IN ('CK9999', 'CK0001B'); UPDATE b_outstock SET memo = NULL WHERE billid = 'CK0001';");
  }
}

TEST_F(ViewTest, Rows_DeleteInsertCopyAndCounts) {
  ASSERT_EQ(list->Retrieve(), 3);
  // Insert before a row, and the initial value of `status`.
  EXPECT_EQ(list->InsertRow(2), 2);
  EXPECT_EQ(list->GetItemString(2, "status"), "1");
  EXPECT_TRUE(list->GetItem(2, "memo").IsNull());
  EXPECT_EQ(list->GetItemString(3, "billid"), "CK0002");
  EXPECT_EQ(list->InsertRow(9), -1);

  // A new row is dropped on delete, a stored one waits in the delete buffer.
  EXPECT_EQ(list->DeleteRow(2), 1);
  EXPECT_EQ(list->DeletedCount(), 0);
  EXPECT_EQ(list->DeleteRow(1), 1);
  EXPECT_EQ(list->DeletedCount(), 1);
  EXPECT_EQ(list->GetItem(1, "billid", BufferKind::Delete).AsString(), "CK0001");
  EXPECT_EQ(list->RowCount(), 2);

  // The copy sits just below its source and carries every value.
  list->SetItem(1, "memo", S("copied"));
  EXPECT_EQ(list->RowsCopy(1), 2);
  for (int c = 1; c <= 7; ++c) EXPECT_TRUE(list->GetItem(2, c).SameAs(list->GetItem(1, c))) << c;
  EXPECT_EQ(list->ModifiedCount(), 2);

  EXPECT_EQ(list->RowsDiscard(2, 2, BufferKind::Primary), 1);
  EXPECT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->DeletedCount(), 1);

  EXPECT_EQ(list->Reset(), 1);
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->DeletedCount(), 0);
  EXPECT_EQ(list->Update(), 1);  // nothing to write
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock"), 3);
}

TEST_F(ViewTest, Items_TypedTextNullAndRounding) {
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  long r = detail->InsertRow(0);
  // Decimals are rounded half away from zero to the column's scale when set.
  ASSERT_EQ(detail->SetItem(r, "amount_plan", D("1.23455")), 1);
  EXPECT_EQ(detail->GetItem(r, "amount_plan").AsDecimal().ToString(), "1.2346");
  ASSERT_EQ(detail->SetItem(r, "amount_plan", D("-1.23445")), 1);
  EXPECT_EQ(detail->GetItem(r, "amount_plan").AsDecimal().ToString(), "-1.2345");
  // Null stays null, and out-of-range reads are null, unknown columns refuse.
  ASSERT_EQ(detail->SetItem(r, "amount_plan", Value::Null(Type::Decimal)), 1);
  EXPECT_TRUE(detail->GetItem(r, "amount_plan").IsNull());
  EXPECT_EQ(detail->GetItemString(r, "amount_plan"), "");
  EXPECT_TRUE(detail->GetItem(99, "amount_plan").IsNull());
  EXPECT_EQ(detail->SetItem(r, "no_such", S("1")), -1);
  EXPECT_EQ(detail->SetItem(99, "memo", S("1")), -1);
  // By number as well as by name; a long column takes a text that is a number.
  ASSERT_EQ(detail->SetItem(r, 5, S("by number")), 1);
  EXPECT_EQ(detail->GetItemString(r, "memo"), "by number");
  EXPECT_EQ(detail->SetItem(r, "detail_id", S("abc")), -1);

  // Typed text through the column's edit mask: six digits before the point, four after.
  struct Typed {
    const char* text;
    int answer;
    const char* stored;  // "" = null
  } typed[] = {{"123,456.1234", 1, "123456.1234"}, {"1234567", -1, ""}, {"1.12345", -1, ""}, {"", 1, ""}};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.text);
    detail->SetItem(r, "amount_plan", Value::Null(Type::Decimal));
    EXPECT_EQ(detail->SetItemText(r, "amount_plan", t.text), t.answer);
    Value v = detail->GetItem(r, "amount_plan");
    EXPECT_EQ(v.IsNull() ? "" : v.AsDecimal().ToString(), std::string(t.stored));
  }
  ASSERT_EQ(list->Retrieve(), 3);
  // A date mask takes only dates that exist.
  EXPECT_EQ(list->SetItemText(1, "order_time", "2024-02-30 10:00"), -1);
  EXPECT_EQ(list->GetItemString(1, "order_time"), "2024-05-01 08:00:00");
  EXPECT_EQ(list->SetItemText(1, "order_time", "2024-02-29 10:00"), 1);
  EXPECT_EQ(list->GetItemString(1, "order_time"), "2024-02-29 10:00:00");
  // A text edit with a limit of 10 characters counts characters, not bytes.
  EXPECT_EQ(list->SetItemText(1, "memo", "一二三四五六七八九十"), 1);
  EXPECT_EQ(list->SetItemText(1, "memo", "一二三四五六七八九十一"), -1);
  EXPECT_EQ(list->GetItemString(1, "memo"), "一二三四五六七八九十");
}

struct Recorder : DataViewObserver {
  std::string log;
  void RowsReset() override { log += "reset;"; }
  void RowInserted(long row) override { log += "insert " + std::to_string(row) + ";"; }
  void RowAboutToBeRemoved(long row) override { log += "remove " + std::to_string(row) + ";"; }
  void ItemChanged(long row, int column) override {
    log += "item " + std::to_string(row) + "," + std::to_string(column) + ";";
  }
  void RetrieveEnd(long rows) override { log += "retrieveend " + std::to_string(rows) + ";"; }
};

TEST_F(ViewTest, SharedRows_OneRowSetTwoViews) {
  auto second = std::make_unique<DataView>(DefinitionRegistry::Instance().Get("t_bill_list"));
  Recorder first_screen;
  list->AddObserver(&first_screen);
  ASSERT_EQ(second->ShareData(*list), 1);
  ASSERT_EQ(list->Retrieve(), 3);
  EXPECT_EQ(second->RowCount(), 3);
  first_screen.log.clear();
  // A change made through the second view is heard by the first view's screen.
  second->SetItem(2, "memo", S("from the second"));
  second->InsertRow(1);
  second->DeleteRow(1);
  EXPECT_EQ(first_screen.log, "item 2,5;insert 1;remove 1;");
  list->RemoveObserver(&first_screen);
  EXPECT_EQ(list->GetItemString(2, "memo"), "from the second");
  EXPECT_EQ(list->GetItemStatus(2, ""), RowStatus::DataModified);
  second->ShareDataOff();
  EXPECT_EQ(second->RowCount(), 0);
  EXPECT_EQ(list->RowCount(), 3);
  // Views of other columns cannot share.
  EXPECT_EQ(detail->ShareData(*list), -1);
  EXPECT_NE(detail->LastError().find("different columns"), std::string::npos);
}

}  // namespace
}  // namespace rt::testing
