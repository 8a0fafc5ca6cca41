// tests/host/lock_ledger_test.cpp: the lock ledger finds every kind of drift on hand-made stock and
// bills, finds none where locks and lines agree, and the demo database holds it when created.
#include <algorithm>
#include <functional>

#include "host/db/database.hpp"
#include "host/stock/stock.hpp"
#include "host/stock/lock_ledger.hpp"
#include "tests/support/fixture.hpp"

namespace {

using Kind = host::stock::LockDrift::Kind;

// M1 is charged by weight ("001"), M2 by volume; M3 has no c_materiel row (counts as volume).
// Bill B2 is prepared (status "2"), B3 picked ("3"), B1 a notice (status "1", holds no lock).
class LockLedgerTest : public WmsTest {
 public:
  void SetUp() override {
    WmsTest::SetUp();
    Exec("INSERT INTO c_materiel (materiel_code, fee_unit) VALUES ('M1', '001'), ('M2', '002')");
    Exec("INSERT INTO b_outstock (billid, status) VALUES ('B1', '1'), ('B2', '2'), ('B3', '3')");
  }
  void Stock(const char* space, const char* material, const char* batch, double on_hand,
             double on_hand_weight, double locked, double locked_weight) {
    Exec("INSERT INTO b_stock_sum (space_id, materiel_code, batchno, spec, unit_id, stock_num,"
         " stock_weight, lock_num, lock_weight) VALUES (?, ?, ?, 'S', 'BOX', ?, ?, ?, ?)",
         {S(space), S(material), batch ? S(batch) : Null(), D(std::to_string(on_hand)),
          D(std::to_string(on_hand_weight)), D(std::to_string(locked)),
          D(std::to_string(locked_weight))});
  }
  void Line(const char* bill, const char* space, const char* material, const char* batch,
            const char* amount, const char* weight, const char* volume) {
    auto dec = [](const char* v) { return v ? D(v) : Null(); };
    Exec("INSERT INTO b_outstock_detail (outstock_id, materiel_code, space_id, unit_id, batch_no,"
         " spec, amount_plan, weight_plan, volume_plan) VALUES (?, ?, ?, 'BOX', ?, 'S', ?, ?, ?)",
         {S(bill), S(material), S(space), batch ? S(batch) : Null(), dec(amount), dec(weight),
          dec(volume)});
  }
  std::vector<host::stock::LockDrift> Drift() {
    auto drifts = host::stock::FindLockDrift();
    EXPECT_TRUE(drifts.has_value()) << sqlca.SQLErrText;
    return drifts.value_or(std::vector<host::stock::LockDrift>{});
  }
};

TEST_F(LockLedgerTest, LocksHeldByTheirLinesByFeeUnitAreNoDrift) {
  Stock("A-01", "M1", "B", 10, 5, 3, 1.5);   // weight 1.5 locked by weight
  Stock("A-02", "M2", "B", 10, 8, 2, 0.4);   // volume 0.4 locked by volume
  Stock("A-03", "M3", nullptr, 10, 8, 1, 0.7);  // no material row: volume
  Line("B2", "A-01", "M1", "B", "1", "0.5", "9");
  Line("B2", "A-01", "M1", "B", "2", "1", "9");
  Line("B2", "A-02", "M2", "B", "2", "9", "0.4");
  Line("B2", "A-03", "M3", "", "1", "9", "0.7");  // '' finds the stock row without a batch
  Line("B1", "A-01", "M1", "B", "5", "5", "5");   // a notice holds nothing
  EXPECT_EQ(host::stock::DescribeLockDrift(Drift()), "");
}

TEST_F(LockLedgerTest, EachKindOfDriftIsFoundWithItsFigures) {
  struct Case {
    const char* name;
    std::function<void(LockLedgerTest&)> seed;
    Kind kind;
    const char* space;
    const char* locked;   // amount / weight as stored
    const char* planned;  // amount / weight the lines hold
    size_t found = 1;     // drifts found; the first is checked
  };
  const Case cases[] = {
      {"a lock without a bill", [](LockLedgerTest& t) { t.Stock("A-01", "M1", "B", 10, 5, 2, 1); },
       Kind::LockedDiffersFromLines, "A-01", "2/1", "0/0"},
      {"a bill without its lock",
       [](LockLedgerTest& t) {
         t.Stock("A-01", "M1", "B", 10, 5, 0, 0);
         t.Line("B2", "A-01", "M1", "B", "2", "1", "3");
       },
       Kind::LockedDiffersFromLines, "A-01", "0/0", "2/1"},
      {"a lock on the wrong space",
       [](LockLedgerTest& t) {
         t.Stock("A-01", "M1", "B", 10, 5, 2, 1);
         t.Stock("A-02", "M1", "B", 10, 5, 0, 0);
         t.Line("B2", "A-02", "M1", "B", "2", "1", "3");
       },
       Kind::LockedDiffersFromLines, "A-01", "2/1", "0/0", 2},
      {"the volume locked for goods charged by weight",
       [](LockLedgerTest& t) {
         t.Stock("A-01", "M1", "B", 10, 5, 2, 3);
         t.Line("B2", "A-01", "M1", "B", "2", "1", "3");
       },
       Kind::LockedDiffersFromLines, "A-01", "2/3", "2/1"},
      {"the weight locked for goods charged by volume",
       [](LockLedgerTest& t) {
         t.Stock("A-01", "M2", "B", 10, 5, 2, 1);
         t.Line("B2", "A-01", "M2", "B", "2", "1", "3");
       },
       Kind::LockedDiffersFromLines, "A-01", "2/1", "2/3"},
      {"a line whose stock row is gone",
       [](LockLedgerTest& t) { t.Line("B2", "A-09", "M1", "B", "2", "1", "3"); },
       Kind::LockedDiffersFromLines, "A-09", "0/0", "2/1"},
      {"a negative stock",
       [](LockLedgerTest& t) { t.Stock("A-01", "M1", "B", -1, 5, 0, 0); },
       Kind::BelowZero, "A-01", "0/0", nullptr},
      {"more locked than on hand",
       [](LockLedgerTest& t) {
         t.Stock("A-01", "M1", "B", 1, 5, 2, 1);
         t.Line("B2", "A-01", "M1", "B", "2", "1", "3");
       },
       Kind::LockedAboveStock, "A-01", "2/1", nullptr, 2},  // and B2 plans above the stock
      // A negative planned weight locked as a release of another bill's lock: the key's totals
      // agree (18 / 5.8), the line does not.
      {"a negative line offsetting another bill's lock",
       [](LockLedgerTest& t) {
         t.Stock("A-01", "M1", "B", 20, 20, 18, 5.8);
         t.Line("B2", "A-01", "M1", "B", "9", "10.8", nullptr);
         t.Line("B3", "A-01", "M1", "B", "9", "-5", nullptr);
       },
       Kind::NegativeLine, "A-01", "0/0", "9/-5"},
      {"a bill planning more than the key holds",
       [](LockLedgerTest& t) {
         t.Stock("A-01", "M2", "B", 5, 5, 5, 2);
         t.Line("B2", "A-01", "M2", "B", "6", nullptr, "1");
         t.Line("B3", "A-01", "M2", "B", "-1", nullptr, "1");
       },
       Kind::BillAboveStock, "A-01", "0/0", "6/1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM b_stock_sum");
    Exec("DELETE FROM b_outstock_detail");
    c.seed(*this);
    auto drifts = Drift();
    ASSERT_EQ(drifts.size(), c.found) << host::stock::DescribeLockDrift(drifts);
    // The first drift of the kind the case makes; others it makes besides are counted above.
    auto of_kind = std::find_if(drifts.begin(), drifts.end(),
                                [&](const host::stock::LockDrift& d) { return d.kind == c.kind; });
    ASSERT_NE(of_kind, drifts.end()) << host::stock::DescribeLockDrift(drifts);
    const auto& d = *of_kind;
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.space_id.ToText(), c.space);
    auto figures = [](const rt::Decimal& a, const rt::Decimal& w) {
      return rt::Value::FromDecimal(a).ToText() + "/" + rt::Value::FromDecimal(w).ToText();
    };
    EXPECT_EQ(figures(d.locked_amount, d.locked_weight), c.locked);
    if (c.planned) {
      EXPECT_EQ(figures(d.planned_amount, d.planned_weight), c.planned);
    }
    EXPECT_NE(d.Text().find(c.space), std::string::npos) << d.Text();
  }
}

// The fixture's own check: a test that ran a stock operation and left a drift fails, naming it.
TEST_F(LockLedgerTest, TheFixtureReportsADriftLeftByAStockOperation) {
  Stock("A-01", "M1", "B", 10, 5, 0, 0);
  ASSERT_EQ(f_stock_lock(S("A-01"), S("M1"), S("BOX"), D("2"), D("1"), S("B"), S("BOX")), 1);
  std::string drift = LockDriftText();
  EXPECT_NE(drift.find("locked 2 / 1, the lines of bills in 2, 3, 4 hold 0 / 0"), std::string::npos)
      << drift;
  sqlca.Rollback();  // the lock goes, so this test's own teardown finds the ledger whole
  EXPECT_EQ(LockDriftText(), "");
}

TEST_F(LockLedgerTest, TheDemoDatabaseHoldsTheLedgerWhenCreated) {
  Exec("DELETE FROM b_outstock");
  Exec("DELETE FROM c_materiel");
  Exec("DELETE FROM c_user");  // the fixture's test user is one of the demo's
  ASSERT_EQ(host::LoadDemoData(sqlca), 0) << sqlca.SQLErrText;
  ASSERT_GT(Count("SELECT count(*) FROM b_stock_sum WHERE lock_num > 0"), 0)
      << "the demo holds locked stock, so the check has something to compare";
  EXPECT_EQ(LockDriftText(), "");
}

}  // namespace
