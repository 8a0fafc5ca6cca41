// tests/platform/dataview/definition_test.cpp: loading view definitions: the settings come through,
// and a definition that does not load names its file, the line and the fault.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

// Definitions load here by two routes: ParseText takes TOML text plus the file name to blame, and
// the registry's Get looks a view up by name among search folders and built-in tables. The first
// two tests work on text alone. The last two share the one DefinitionRegistry::Instance(), so each
// keeps to view names and a folder of its own; the folders are deleted from disk at the end, but
// nothing here takes them off the registry's search list. Every refusal is expected as a
// DefinitionError and checked by its text.
TEST(Definition, SettingsComeThrough) {
  auto def = DefinitionRegistry::ParseText(kDetail, "t_detail.toml");
  EXPECT_EQ(def->name, "t_detail");
  EXPECT_EQ(def->file, "t_detail.toml");
  // ASSERT rather than EXPECT, because the lines below index up to columns[3], which is undefined
  // on a shorter vector.
  ASSERT_EQ(def->columns.size(), 5u);
  const ColumnDef& m = def->columns[2];
  EXPECT_EQ(m.edit, EditStyle::DropDownView);  // implied by the dddw table
  ASSERT_TRUE(m.dddw);
  EXPECT_EQ(m.dddw->display, "materiel_name_cn");
  EXPECT_EQ(m.tab, 10);
  EXPECT_EQ(def->columns[3].type.type, Type::Decimal);
  EXPECT_EQ(def->columns[3].type.scale, 4);
  EXPECT_EQ(def->columns[3].edit, EditStyle::Mask);
  ASSERT_TRUE(def->update);
  EXPECT_EQ(def->update->identity, "detail_id");
  EXPECT_EQ(def->update->where, WhereMode::Key);
  ASSERT_EQ(def->arguments.size(), 1u);
  EXPECT_EQ(def->arguments[0].name, "billid");
  // ColumnIndex counts from zero, like the columns vector, so amount_plan is the columns[3] whose
  // scale and mask style were checked above.
  EXPECT_EQ(def->ColumnIndex("amount_plan"), 3);

  auto list = DefinitionRegistry::ParseText(kBillList, "t_bill_list.toml");
  EXPECT_EQ(list->columns[3].edit, EditStyle::DropDownList);  // implied by the code table
  // Each code is a pair of shown text, then stored value: a status stored as 0 displays as 作废.
  EXPECT_EQ(list->columns[3].codes[1], (std::pair<std::string, std::string>{"作废", "0"}));
  EXPECT_EQ(list->update->where, WhereMode::KeyAndUpdatable);
  // A name qualified by its table finds the same column as the plain one.
  EXPECT_EQ(list->ColumnIndex("b_outstock.billid"), 0);

  // No 'edit' key is given, so the Mask style below has to come from the mask. The calendar is
  // accepted because the column is a datetime and has a mask; the next test refuses it when either
  // is lacking.
  auto stamped = DefinitionRegistry::ParseText(
      "name = \"v\"\nselect = \"SELECT t FROM x\"\n[[columns]]\nname = \"t\"\ntype = \"datetime\"\n"
      "mask = \"yyyy-mm-dd hh:mm\"\ncalendar = true\n",
      "v.toml");
  EXPECT_EQ(stamped->columns[0].edit, EditStyle::Mask);
  EXPECT_TRUE(stamped->columns[0].calendar);
  EXPECT_FALSE(def->columns[3].calendar);
}

TEST(Definition, FaultsNameFileLineAndCause) {
  const std::string head = "name = \"v\"\nselect = \"SELECT a FROM t\"\n";
  struct Case {
    const char* what;
    std::string text;
    const char* fragment;
  } cases[] = {
      {"toml syntax", head + "[[columns]\nname = \"a\"\n", "v.toml: line 3"},
      {"unknown column type", head + "[[columns]]\nname = \"a\"\ntype = \"money(3)\"\n",
       "unknown column type 'money(3)'"},
      {"misspelt key", head + "[[columns]]\nname = \"a\"\ntype = \"long\"\nwidht = 5\n", "unknown key 'widht'"},
      {"wrong kind", head + "[[columns]]\nname = \"a\"\ntype = \"long\"\ntab = \"10\"\n", "'tab' must be a whole number"},
      {"bad choice", head + "[[columns]]\nname = \"a\"\ntype = \"long\"\nedit = \"slider\"\n", "not 'slider'"},
      {"no columns", head, "no [[columns]]"},
      {"no select", "name = \"v\"\n[[columns]]\nname = \"a\"\ntype = \"long\"\n", "'select' is missing"},
      {"key not a column",
       head + "[update]\ntable = \"t\"\nkeys = [\"b\"]\n[[columns]]\nname = \"a\"\ntype = \"long\"\n",
       "'keys' names 'b'"},
      {"dddw without its table", head + "[[columns]]\nname = \"a\"\ntype = \"long\"\nedit = \"dddw\"\n",
       "needs a dddw"},
      {"compute over a missing column",
       head + "[[columns]]\nname = \"a\"\ntype = \"long\"\n[[computes]]\nname = \"c\"\nexpression = \"sum(b for all)\"\n",
       "v.toml: line 8: compute 'c'"},  // the line of the expression itself
      {"calendar on a number",
       head + "[[columns]]\nname = \"a\"\ntype = \"decimal(2)\"\nmask = \"###.00\"\ncalendar = true\n",
       "calendar = true needs a date"},
      {"calendar without a mask", head + "[[columns]]\nname = \"a\"\ntype = \"datetime\"\ncalendar = true\n",
       "calendar = true needs a date"},
      {"sort over a missing column", head + "sort = \"b A\"\n[[columns]]\nname = \"a\"\ntype = \"long\"\n",
       "v.toml: line 3: view: 'sort' names 'b'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      DefinitionRegistry::ParseText(c.text, "v.toml");
      // Reached only when nothing was thrown; without it a faulty definition that loads would pass
      // its case unnoticed.
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionError& e) {
      std::string msg = e.what();
      // Searching backwards from position 0 can match only at the very start, so this tests a
      // prefix: every fault must open with the file and a line, whatever the case's own fragment
      // covers.
      EXPECT_EQ(msg.rfind("v.toml: line ", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
  }
}

// Both files lie in the same folder, and the broken one does no harm until it is asked for by
// name: the good one loads first with the bad one beside it.
TEST(Definition, RegistryFindsFilesAndNamesTheBrokenOne) {
  // The process id keeps two runs on one machine from writing into, or removing, each other's
  // folder.
  auto dir = std::filesystem::temp_directory_path() / ("dv_defs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before Get
  // looks for it.
  std::ofstream(dir / "t_file_ok.toml") << "name = \"t_file_ok\"\nselect = \"SELECT 1\"\n[[columns]]\nname = \"a\"\ntype = \"long\"\n";
  std::ofstream(dir / "t_file_bad.toml") << "name = \"t_file_bad\"\nselect = \"SELECT 1\"\n[[columns]]\nname = \"a\"\ntype = \"money\"\n";
  auto& reg = DefinitionRegistry::Instance();
  reg.AddSearchDir(dir.string());
  EXPECT_EQ(reg.Get("t_file_ok")->columns.size(), 1u);
  EXPECT_EQ(reg.Get("t_file_ok"), reg.Get("t_file_ok"));  // loaded once
  try {
    reg.Get("t_file_bad");
    ADD_FAILURE() << "loaded";
  } catch (const DefinitionError& e) {
    std::string msg = e.what();
    // A file found in a folder is named by its full path, not just by the view's name, so the
    // message tells which folder holds the broken one.
    EXPECT_NE(msg.find((dir / "t_file_bad.toml").string()), std::string::npos) << msg;
    EXPECT_NE(msg.find("unknown column type 'money'"), std::string::npos) << msg;
  }
  EXPECT_THROW(reg.Get("t_not_there"), DefinitionError);
  // A name that holds a path is refused with the same error as one that is not found.
  EXPECT_THROW(reg.Get("../etc/passwd"), DefinitionError);
  EXPECT_THROW(DataView::Create("t_not_there"), DefinitionError);
  std::filesystem::remove_all(dir);
}

TEST(Definition, BuiltInViewsComeAfterTheSearchFoldersAndNameTheirOrigin) {
  static const unsigned char one_column[] =
      "name = \"t_built_in\"\nselect = \"SELECT 1\"\n[[columns]]\nname = \"a\"\ntype = \"long\"\n";
  static const unsigned char sited[] =
      "name = \"t_sited\"\nselect = \"SELECT 1\"\n[[columns]]\nname = \"a\"\ntype = \"long\"\n";
  static const unsigned char broken[] =
      "name = \"t_built_broken\"\nselect = \"SELECT 1\"\n[[columns]]\nname = \"a\"\ntype = \"money\"\n";
  // The size of such an array counts the closing zero of its literal, so one is taken off to hand
  // over the TOML text alone. The two t_built_twice entries reuse a text whose own name is
  // t_built_in; the fault expected for them is the doubled entry, not that mismatch.
  const BuiltInView views[] = {
      {"t_built_in", "lib/t_built_in.toml", one_column, sizeof one_column - 1},
      {"t_sited", "lib/t_sited.toml", sited, sizeof sited - 1},
      {"t_built_broken", "lib/t_built_broken.toml", broken, sizeof broken - 1},
      {"t_built_twice", "one/t_built_twice.toml", one_column, sizeof one_column - 1},
      {"t_built_twice", "two/t_built_twice.toml", one_column, sizeof one_column - 1}};
  // A named object, so that it lives to the end of the test, past the last Get.
  BuiltInViews registered(views, std::size(views));
  auto& reg = DefinitionRegistry::Instance();
  // The origin written in the table stands in for a file name; no such file has to exist on disk.
  EXPECT_EQ(reg.Get("t_built_in")->file, "lib/t_built_in.toml");

  auto dir = std::filesystem::temp_directory_path() / ("dv_site_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "t_sited.toml")
      << "name = \"t_sited\"\nselect = \"SELECT 1, 2\"\n[[columns]]\nname = \"a\"\ntype = \"long\"\n"
         "[[columns]]\nname = \"b\"\ntype = \"long\"\n";
  // No Get of t_sited may come before this: a definition is loaded once, so an earlier call could
  // leave the built-in one in place of the folder's.
  reg.AddSearchDir(dir.string());
  EXPECT_EQ(reg.Get("t_sited")->file, (dir / "t_sited.toml").string()) << "the site's file wins";
  // The folder's text has two columns and the built-in one has one, so the count shows whose
  // content was read, not only whose name was recorded.
  EXPECT_EQ(reg.Get("t_sited")->columns.size(), 2u);
  std::filesystem::remove_all(dir);

  struct Refusal {
    const char* name;
    const char* fragment;
  };
  for (const Refusal& r : {Refusal{"t_built_broken", "lib/t_built_broken.toml: line 3: column 'a': unknown column type"},
                           Refusal{"t_built_twice", "built in twice, from one/t_built_twice.toml and two/t_built_twice.toml"}}) {
    try {
      reg.Get(r.name);
      ADD_FAILURE() << r.name << " loaded";
    } catch (const DefinitionError& e) {
      EXPECT_NE(std::string(e.what()).find(r.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace rt::testing
