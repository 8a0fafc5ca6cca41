// tests/host/w_dw_father_1dw_test.cpp: the single-view frame's save and delete keep the clerk's
// work pending when the COMMIT fails, and report a failure once, with the database's text.
#include "host/frame/w_dw_father_1dw.hpp"
#include "platform/dataview/definition.hpp"
#include "tests/support/fixture.hpp"

namespace {

// Container numbers of every bill: a view without a retrieval argument, over one table.
const char* const kView = R"toml(
name = "t_containers"
style = "grid"
select = "SELECT billid, containerid FROM b_outstock_container ORDER BY containerid"
[update]
table = "b_outstock_container"
keys = ["billid", "containerid"]
updatable = ["billid", "containerid"]
identity = ""
where = "key"
[[columns]]
name = "billid"
dbname = "billid"
type = "char(20)"
tab = 10
[[columns]]
name = "containerid"
dbname = "containerid"
type = "char(30)"
tab = 20
)toml";

class w_test_1dw : public w_dw_father_1dw {
 public:
  w_test_1dw() : w_dw_father_1dw("w_test_1dw") {
    dw_data->SetDataObject(rt::DefinitionRegistry::ParseText(kView, "w_test_1dw"));
  }
  bool break_commit = false;  // leaves a deferred foreign-key fault, so the COMMIT fails
  rt::ui::EventResult open() override {
    w_dw_father_1dw::open();
    ue_query();
    return {};
  }
  long ue_save_before() override {
    if (break_commit) (void)sqlca.Execute("INSERT INTO t_commit_guard(ref) VALUES ('none')", {});
    return 1;
  }
};

// Its failures are made with a deferred foreign key of SQLite's, so it stays on SQLite.
class SingleViewFrameTest : public WmsTest {
 protected:
  SingleViewFrameTest() { sqlite_only_ = true; }
  void SetUp() override {
    WmsTest::SetUp();
    Register<w_test_1dw>("w_test_1dw");
    Exec("PRAGMA foreign_keys = ON");
    Exec("CREATE TABLE t_parent(id TEXT PRIMARY KEY)");
    Exec("CREATE TABLE t_commit_guard(ref TEXT REFERENCES t_parent(id) DEFERRABLE INITIALLY DEFERRED)");
    Exec("INSERT INTO b_outstock_container (billid, containerid) VALUES ('OS1', 'C-01')");
    w = OpenAs<w_test_1dw>("w_test_1dw");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_data->RowCount(), 1);
  }
  long Stored() { return Count("SELECT COUNT(*) FROM b_outstock_container"); }
  w_test_1dw* w = nullptr;
};

}  // namespace

TEST_F(SingleViewFrameTest, FailedCommitOfSaveKeepsTheNewRowForTheNextSave) {
  w->TriggerEvent("ue_add");
  w->dw_data->SetItem(2, "billid", S("OS1"));
  w->dw_data->SetItem(2, "containerid", S("C-02"));
  w->break_commit = true;
  ui.ExpectBox("保存失败! error:", 1);
  w->TriggerEvent("ue_save");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_FALSE(w->ib_canexit);
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(w->dw_data->GetItemStatus(2, ""), rt::RowStatus::NewModified);

  w->break_commit = false;
  w->TriggerEvent("ue_save");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Stored(), 2);
}

TEST_F(SingleViewFrameTest, FailedCommitOfDeleteKeepsTheDeletionPending) {
  // The guard row goes in with the deletion's own statements, so its COMMIT fails.
  (void)sqlca.Execute("INSERT INTO t_commit_guard(ref) VALUES ('none')", {});
  ui.ExpectBox("确定要删除吗?", 1);
  ui.ExpectBox("删除失败! error:", 1);
  w->TriggerEvent("ue_delete");
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(w->dw_data->DeletedCount(), 1);  // still to be deleted, not forgotten

  w->TriggerEvent("ue_save");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Stored(), 0);
}

TEST_F(SingleViewFrameTest, StoreFailureIsReportedOnceWithTheDatabaseText) {
  Exec("CREATE UNIQUE INDEX t_unique_container ON b_outstock_container (containerid)");
  w->TriggerEvent("ue_add");
  w->dw_data->SetItem(2, "billid", S("OS2"));
  w->dw_data->SetItem(2, "containerid", S("C-01"));
  ui.ExpectBox("保存失败! error:", 1);
  w->TriggerEvent("ue_save");
  EXPECT_FALSE(w->ib_save_success);
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find("UNIQUE"), std::string::npos) << ui.boxes()[0].text;
  for (const std::string& e : ui.events()) EXPECT_EQ(e.rfind("dberror", 0), std::string::npos) << e;
}
