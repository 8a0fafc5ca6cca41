// tests/outbound/notice/numbering_test.cpp: bill ids: the day's counter over heads and container
// rows, its edges, a failed read, an id taken meanwhile, and two programs saving at once.
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "host/db/database.hpp"
#include "notice_fixture.hpp"
#include "outbound/common/bill_id.hpp"
#include "platform/value/clock.hpp"

namespace {

using Numbering = NoticeTest;

TEST_F(Numbering, NextIdOfTheDay) {
  const rt::Date today{2026, 7, 3};
  struct Case {
    const char* name;
    std::vector<std::string> heads;       // b_outstock ids
    std::vector<std::string> containers;  // b_outstock_container ids without a head
    rt::Date day;
    const char* expected;
  } cases[] = {
      {"first of the day", {}, {}, today, "OS2607030001"},
      {"earlier days never count", {"OS2607020005"}, {}, today, "OS2607030001"},
      {"gaps are never filled", {"OS2607030001", "OS2607030002", "OS2607030005"}, {}, today,
       "OS2607030006"},
      {"container rows committed before their head", {"OS2607030002"}, {"OS2607030007"}, today,
       "OS2607030008"},
      {"9999 is followed by 10000", {"OS2607039999"}, {}, today, "OS26070310000"},
      {"past 10000 the counter is a number", {"OS2607039999", "OS26070310000"}, {}, today,
       "OS26070310001"},
      {"a new day starts again", {"OS2607030004"}, {}, rt::Date{2026, 7, 4}, "OS2607040001"},
      {"leading zeros and the year cut as text", {}, {}, rt::Date{2009, 1, 5}, "OS0901050001"},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM b_outstock");
    Exec("DELETE FROM b_outstock_container");
    for (const std::string& id : c.heads) InsertBill(id, "OR1", "0");  // a void bill counts too
    for (const std::string& id : c.containers) {
      Exec("INSERT INTO b_outstock_container (billid, containerid, ctype) VALUES (?, 'X', '20GP')",
           {S(id)});
    }
    std::optional<std::string> id = outbound::NextOutstockId(sqlca, c.day);
    ASSERT_TRUE(id.has_value()) << c.name << ": " << sqlca.SQLErrText;
    EXPECT_EQ(*id, c.expected) << c.name;
  }
}

TEST_F(Numbering, FailedReadRefusesTheSaveInsteadOfHandingOutTheFirstId) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR2");
  ASSERT_EQ(sqlca.ExecuteScript("DROP TABLE b_outstock_container"), 0);
  ui.ExpectBox("生成出库单号失败! error:", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_TRUE(w->dw_head->GetItem(1, "billid").IsNull());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 0);
}

TEST_F(Numbering, KeptIdTakenByAnotherProgramMeanwhileIsDrawnAnew) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  SaveRefusedByDuplicateContainers(*w);
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");  // drawn, kept for the next try
  InsertBill("OS2607030001", "OR2", "1");                      // nothing of ours stood under it
  w->dw_container->SetItem(2, "containerid", S("CN2"));
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_detail WHERE outstock_id = 'OS2607030002'"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container WHERE billid = 'OS2607030002'"), 2);
}

// The look at a kept id that cannot be read is a failure of the save, never "the id is free".
TEST_F(Numbering, KeptIdThatCannotBeLookedAtRefusesTheSave) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  SaveRefusedByDuplicateContainers(*w);
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");
  w->dw_container->SetItem(2, "containerid", S("CN2"));
  sqlca.ArmFault(2, rt::FaultAction::Fail);  // after the write lock, the look at the kept id
  ui.ExpectBox("生成出库单号失败! error:injected fault at statement 2", 1);
  ui.PressTool(*w->ole_1, "btsave");
  EXPECT_FALSE(w->ib_save_success);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container"), 0);
}

// Two programs on one database file: this window and another program that draws the next id
// and stores a head under it while this window saves.
class TwoPrograms : public NoticeTest {
 protected:
  void SetUp() override {
    NoticeTest::SetUp();
    path_ = std::filesystem::temp_directory_path() /
            ("notice_numbering_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path_);
    sqlca.Disconnect();
    ASSERT_EQ(sqlca.Connect(path_.string()), 0) << sqlca.SQLErrText;
    ASSERT_EQ(host::LoadSchema(sqlca), 0) << sqlca.SQLErrText;
    Seed();
  }
  void TearDown() override {
    if (other_.joinable()) other_.join();
    rt::ui::WindowRegistry::Instance().CloseAll();
    sqlca.Disconnect();
    std::filesystem::remove(path_);
    ASSERT_EQ(sqlca.Connect(":memory:"), 0);  // for the fixture's teardown
    NoticeTest::TearDown();
  }

  // The other program takes the write lock, draws its id and inserts its head, then commits
  // 300 ms later; returns once the head is inserted.
  void OtherProgramStoresItsBill() {
    std::promise<void> drawn;
    std::future<void> inserted = drawn.get_future();
    other_ = std::thread([this, &drawn] {
      rt::Transaction trans;
      if (trans.Connect(path_.string()) != 0 || trans.BeginImmediate() != 0) {
        drawn.set_value();
        return;
      }
      other_id_ = outbound::NextOutstockId(trans, rt::Date{2026, 7, 3}).value_or("");
      (void)trans.Execute("INSERT INTO b_outstock (billid, order_id, status) VALUES (?, 'OR1', '1')",
                    {rt::Value::FromString(other_id_)});
      drawn.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      (void)trans.Commit();
    });
    inserted.wait();
  }

  std::filesystem::path path_;
  std::thread other_;
  std::string other_id_;
};

TEST_F(TwoPrograms, SavingAtOnceQueueOnTheWriteLock) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR2");  // no containers: the lock lasts until the frame's COMMIT
  OtherProgramStoresItsBill();
  ui.PressTool(*w->ole_1, "btsave");
  other_.join();

  EXPECT_EQ(other_id_, "OS2607030001");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030002");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock"), 2);
}

// A kept id is looked at under the lock: the other program, still storing it, is waited for, and
// this bill's containers never land under the other's bill.
TEST_F(TwoPrograms, KeptIdBeingStoredByTheOtherIsDrawnAnew) {
  w_outstock* w = OpenNotice();
  AddFromOrder(*w, "OR1");
  SaveRefusedByDuplicateContainers(*w);
  ASSERT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030001");
  w->dw_container->SetItem(2, "containerid", S("CN2"));

  OtherProgramStoresItsBill();
  ui.PressTool(*w->ole_1, "btsave");
  other_.join();

  EXPECT_EQ(other_id_, "OS2607030001");
  EXPECT_TRUE(w->ib_save_success);
  EXPECT_EQ(Text(*w->dw_head, 1, "billid"), "OS2607030002");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container WHERE billid = 'OS2607030001'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM b_outstock_container WHERE billid = 'OS2607030002'"), 2);
}

}  // namespace
