// tests/platform/dataview/update_test.cpp: Update on a real (in-memory) database: a row changed by
// someone else fails the update and keeps every status for a retry; identity keys read back;
// a copied line is inserted with a key of its own; a view without update table refuses.
#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

TEST_F(ViewTest, Update_ConcurrentChangeFailsKeepsStatusesThenRetrySucceeds) {
  ASSERT_EQ(list->Retrieve(), 3);
  ASSERT_EQ(list->SetItem(1, "memo", S("mine")), 1);
  ASSERT_EQ(list->DeleteRow(3), 1);  // CK0003

  // Another clerk changes CK0001 after our retrieve (key and retrieved values no longer match).
  Exec("UPDATE b_outstock SET customer = 'C7' WHERE billid = 'CK0001'");
  ASSERT_EQ(db.Commit(), 0);

  EXPECT_EQ(list->Update(), -1);
  EXPECT_EQ(list->LastError(), "Row changed between retrieve and update.");
  EXPECT_EQ(db.SQLErrText, "Row changed between retrieve and update.");
  // Nothing of ours was reset: the clerk can roll back and retry.
  EXPECT_TRUE(db.InTransaction());  // the DELETE ran; committing or rolling back is the caller's
  EXPECT_EQ(list->GetItemStatus(1, ""), RowStatus::DataModified);
  EXPECT_EQ(list->GetItemStatus(1, "memo"), RowStatus::DataModified);
  EXPECT_EQ(list->DeletedCount(), 1);
  EXPECT_TRUE(list->GetItem(1, "customer", BufferKind::Primary, true).SameAs(S("C1")));
  ASSERT_EQ(db.Rollback(), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock"), 3);

  // After a new retrieve the same change goes through.
  ASSERT_EQ(list->Retrieve(), 3);
  EXPECT_EQ(list->DeletedCount(), 0);
  ASSERT_EQ(list->SetItem(1, "memo", S("mine")), 1);
  ASSERT_EQ(list->DeleteRow(3), 1);
  ASSERT_EQ(list->Update(), 1) << list->LastError();
  ASSERT_EQ(db.Commit(), 0);
  EXPECT_EQ(list->GetItemStatus(1, ""), RowStatus::NotModified);
  EXPECT_EQ(list->DeletedCount(), 0);
  EXPECT_TRUE(list->GetItem(1, "memo", BufferKind::Primary, true).SameAs(S("mine")));
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock WHERE memo = 'mine' AND customer = 'C7'"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock"), 2);
  // The stored values are now the ones the next update compares against.
  ASSERT_EQ(list->SetItem(1, "memo", S("again")), 1);
  EXPECT_EQ(list->Update(), 1) << list->LastError();
}

TEST_F(ViewTest, Update_DeletedByOtherFails) {
  ASSERT_EQ(list->Retrieve(), 3);
  ASSERT_EQ(list->SetItem(2, "status", S("0")), 1);
  Exec("DELETE FROM b_outstock WHERE billid = 'CK0002'");
  ASSERT_EQ(db.Commit(), 0);
  EXPECT_EQ(list->Update(), -1);
  EXPECT_EQ(list->GetItemStatus(2, "status"), RowStatus::DataModified);
  EXPECT_EQ(list->ModifiedCount(), 1);
}

TEST_F(ViewTest, Update_IdentityReadBackAndCopiedRowGetsItsOwnKey) {
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  long r = detail->InsertRow(0);
  detail->SetItem(r, "outstock_id", S("CK0001"));
  detail->SetItem(r, "materiel_code", S("M1"));
  detail->SetItem(r, "amount_plan", D("10"));
  ASSERT_EQ(detail->Update(), 1) << detail->LastError();
  ASSERT_EQ(db.Commit(), 0);
  Value first = detail->GetItem(r, "detail_id");
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock_detail WHERE detail_id = ?", {first}), 1);

  // The copy carries every value but its identity, and the database gives it a new one.
  long copy = detail->RowsCopy(r);
  ASSERT_EQ(copy, r + 1);
  EXPECT_TRUE(detail->GetItem(copy, "detail_id").IsNull());
  EXPECT_EQ(detail->GetItemString(copy, "materiel_code"), "M1");
  ASSERT_EQ(detail->Update(), 1) << detail->LastError();
  ASSERT_EQ(db.Commit(), 0);
  Value second = detail->GetItem(copy, "detail_id");
  ASSERT_FALSE(second.IsNull());
  EXPECT_NE(second.AsLong(), first.AsLong());
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock_detail WHERE outstock_id = 'CK0001' AND amount_plan = 10"), 2);

  // Read back, the lines are what was stored.
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 2);
  EXPECT_EQ(detail->GetItem(2, "detail_id").AsLong(), second.AsLong());
}

TEST_F(ViewTest, Update_FailedInsertKeepsEverythingAndViewWithoutTableRefuses) {
  ASSERT_EQ(list->Retrieve(), 3);
  long r = list->InsertRow(0);
  list->SetItem(r, "billid", S("CK0001"));  // the key exists already
  EXPECT_EQ(list->Update(), -1);
  EXPECT_FALSE(list->LastError().empty());
  EXPECT_EQ(db.SQLCode, -1);
  EXPECT_EQ(list->GetItemStatus(r, ""), RowStatus::NewModified);
  db.Rollback();

  auto dddw = std::make_unique<DataView>(DefinitionRegistry::Instance().Get("t_dddw_materiel"));
  dddw->SetTransObject(db);
  ASSERT_EQ(dddw->Retrieve(), 3);
  dddw->SetItem(1, "materiel_name_cn", S("x"));
  EXPECT_EQ(dddw->Update(), -1);
  EXPECT_NE(dddw->LastError().find("no update table"), std::string::npos);
}

TEST_F(ViewTest, Retrieve_ArgumentsBoundNullOrEmptyMatchNothing) {
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan) VALUES ('CK0002', 'M3', 1.5)");
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan) VALUES ('x'' OR ''1''=''1', 'M1', 1)");
  // Lines with no bill: the database ignores trailing blanks, so '' would equal both.
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan) VALUES ('', 'M2', 2)");
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan) VALUES ('  ', 'M2', 3)");
  ASSERT_EQ(db.Commit(), 0);
  EXPECT_EQ(detail->Retrieve({S("CK0002")}), 1);
  EXPECT_EQ(detail->GetItem(1, "amount_plan").AsDecimal().ToString(), "1.5000");
  EXPECT_EQ(detail->Retrieve({Value::Null(Type::String)}), 0);
  EXPECT_EQ(detail->Retrieve({S("")}), 0);
  EXPECT_EQ(detail->Retrieve({S("   ")}), 0);
  EXPECT_EQ(detail->LastError(), "");
  EXPECT_EQ(db.SQLCode, 100);
  EXPECT_EQ(detail->Retrieve({}), 0);
  // A value is compared, never read as SQL.
  EXPECT_EQ(detail->Retrieve({S("x' OR '1'='1")}), 1);

  // A select that fails leaves the view empty and says why.
  ASSERT_EQ(detail->Retrieve({S("CK0002")}), 1);
  ASSERT_EQ(detail->Modify("datawindow.table.select='SELECT a, b, c, d, e FROM no_table'"), "");
  EXPECT_EQ(detail->Retrieve({S("CK0002")}), -1);
  EXPECT_EQ(detail->RowCount(), 0);
  EXPECT_NE(detail->LastError().find("no such table: no_table"), std::string::npos) << detail->LastError();
  EXPECT_EQ(db.SQLCode, -1);
}

// A view that names an argument `blank` gets it as given, and its select says what it means.
TEST_F(ViewTest, Retrieve_ArgumentMarkedBlankIsBoundAsGiven) {
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan) VALUES ('', 'M2', 2)");
  Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, amount_plan) VALUES ('CK0002', 'M3', 1)");
  ASSERT_EQ(db.Commit(), 0);
  const char* const text = R"toml(
name = "t_blank_argument"
select = "SELECT materiel_code FROM b_outstock_detail WHERE outstock_id = COALESCE(:bill, '') AND :other = :other"
[[arguments]]
name = "bill"
blank = true
[[arguments]]
name = "other"
[[columns]]
name = "materiel_code"
type = "char(20)"
)toml";
  DataView view(DefinitionRegistry::ParseText(text, "t_blank_argument.toml"));
  view.SetTransObject(db);
  EXPECT_EQ(view.Retrieve({S(""), S("x")}), 1);
  EXPECT_EQ(view.GetItem(1, "materiel_code").ToText(), "M2");
  EXPECT_EQ(view.Retrieve({Value::Null(Type::String), S("x")}), 1);
  EXPECT_EQ(view.Retrieve({S("CK0002"), S("x")}), 1);
  EXPECT_EQ(view.GetItem(1, "materiel_code").ToText(), "M3");
  // The argument not marked keeps the rule.
  EXPECT_EQ(view.Retrieve({S(""), S(" ")}), 0);
}

// Update without reset: the caller's COMMIT decides. Until ResetUpdate the rows stay pending (a
// failed COMMIT rolled back leaves them for the retry); after it they take their stored state.
TEST_F(ViewTest, Update_WithoutResetKeepsStatusesUntilResetUpdate) {
  ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
  long r = detail->InsertRow(0);
  detail->SetItem(r, "outstock_id", S("CK0001"));
  detail->SetItem(r, "materiel_code", S("M1"));
  ASSERT_EQ(detail->Update(false), 1) << detail->LastError();
  EXPECT_EQ(detail->GetItemStatus(r, ""), RowStatus::NewModified);
  EXPECT_TRUE(detail->GetItem(r, "detail_id").IsNull());
  ASSERT_EQ(db.Rollback(), 0);

  // The retry writes the row again, since nothing was kept.
  ASSERT_EQ(detail->Update(false), 1) << detail->LastError();
  ASSERT_EQ(db.Commit(), 0);
  ASSERT_EQ(detail->ResetUpdate(), 1);
  EXPECT_EQ(detail->GetItemStatus(r, ""), RowStatus::NotModified);
  EXPECT_FALSE(detail->GetItem(r, "detail_id").IsNull());
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock_detail WHERE outstock_id = 'CK0001'"), 1);
  EXPECT_EQ(detail->ResetUpdate(), -1);  // nothing waiting any more
}

// Rows replaced after Update(false) (the COMMIT failed, the clerk reloaded) leave nothing for a
// later ResetUpdate: it must not mark rows that are no longer the ones written.
TEST_F(ViewTest, Update_WithoutResetThenRowsReplacedLeavesNothingToReset) {
  for (const char* replace : {"reset", "retrieve"}) {
    SCOPED_TRACE(replace);
    ASSERT_EQ(detail->Retrieve({S("CK0001")}), 0);
    for (int i = 0; i < 3; ++i) detail->SetItem(detail->InsertRow(0), "outstock_id", S("CK0001"));
    ASSERT_EQ(detail->Update(false), 1) << detail->LastError();
    ASSERT_EQ(db.Rollback(), 0);
    if (std::string(replace) == "reset") {
      detail->Reset();
    } else {
      ASSERT_EQ(detail->Retrieve({S("CK0002")}), 0);
    }
    long r = detail->InsertRow(0);
    detail->SetItem(r, "outstock_id", S("CK0002"));
    EXPECT_EQ(detail->ResetUpdate(), -1);
    EXPECT_EQ(detail->GetItemStatus(r, ""), RowStatus::NewModified);
    EXPECT_TRUE(detail->GetItem(r, "detail_id").IsNull());
  }
}

// The engine's statements pass the transaction's test switch like every embedded one, so a
// fault can be injected at a view's retrieve or at any statement of its update.
TEST_F(ViewTest, RetrieveAndUpdatePassTheTransactionsSwitch) {
  db.ArmFault(1, FaultAction::Fail);
  EXPECT_EQ(list->Retrieve(), -1);
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(db.SQLErrText, "injected fault at statement 1");

  ASSERT_EQ(list->Retrieve(), 3);
  ASSERT_EQ(list->SetItem(1, "memo", S("one")), 1);
  ASSERT_EQ(list->SetItem(2, "memo", S("two")), 1);
  db.ArmFault(2, FaultAction::Fail);
  EXPECT_EQ(list->Update(), -1);
  EXPECT_EQ(db.StatementCount(), 2);
  EXPECT_EQ(list->ModifiedCount(), 2);  // kept for a retry, as after any failed statement
  ASSERT_EQ(db.Rollback(), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM b_outstock WHERE memo IS NOT NULL AND memo <> 'urgent'"), 0);
}

}  // namespace
}  // namespace rt::testing
