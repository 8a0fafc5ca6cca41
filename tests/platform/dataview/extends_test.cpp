// tests/platform/dataview/extends_test.cpp: a view that names its base and gives only what it
// changes: columns changed, added, removed and put in a new order, tables merged key by key, and
// the faults of a base that is missing or circular or of changes that name nothing, each with the
// file and the line.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/dataview/view_fixture.hpp"

namespace rt::testing {
namespace {

const char kBase[] = R"toml(name = "t_base"
select = "SELECT a, b, c FROM t"
[update]
table = "t"
keys = ["a"]
updatable = ["b"]
[bands]
header = 80
detail = 76
[[columns]]
name = "a"
type = "long"
label = "A"
tab = 10
[[columns]]
name = "b"
type = "char(10)"
dddw = { view = "t_dddw", display = "name", data = "id" }
tab = 20
[[columns]]
name = "c"
type = "char(4)"
[[texts]]
name = "t_total"
text = "total"
[[computes]]
name = "sum_a"
expression = "sum(a for all)"
)toml";

// The files a test's views are found among, by view name.
DefinitionRegistry::FindSource Among(const std::map<std::string, std::string>& files) {
  // The map is captured by copy, because the argument is often a temporary that is gone before the
  // lookup is called. The second argument is ignored: a name has one text here, so a view that
  // extends its own name would only be handed itself.
  return [files](const std::string& name, const std::string&) -> std::optional<DefinitionRegistry::Source> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    // The second member is the file name that faults will carry, so a fault in t_base's text is
    // reported against t_base.toml.
    return DefinitionRegistry::Source{it->second, name + ".toml"};
  };
}

// The child changes something of nearly every kind at once. Tables merge key by key, so [bands]
// with only detail = 90 leaves the header at 80, while a list that is given replaces the base's
// list whole.
TEST(Extends, AViewGivesOnlyWhatItChanges) {
  const char child[] = R"toml(name = "t_child"
extends = "t_base"
select = "SELECT c, a, b, d FROM t"
order = ["c", "a", "b", "d"]
[update]
updatable = ["b", "d"]
[bands]
detail = 90
[remove]
texts = ["t_total"]
[[columns]]
name = "a"
tab = 0
[[columns]]
name = "b"
remove = ["dddw"]
[[columns]]
name = "d"
type = "long"
)toml";
  auto def = DefinitionRegistry::ParseText(child, "t_child.toml", Among({{"t_base", kBase}}));
  EXPECT_EQ(def->name, "t_child");
  EXPECT_EQ(def->file, "t_child.toml");
  EXPECT_EQ(def->select, "SELECT c, a, b, d FROM t");
  ASSERT_EQ(def->columns.size(), 4u);
  EXPECT_EQ(def->columns[0].name, "c");
  EXPECT_EQ(def->columns[1].name, "a");
  // An explicit 0 replaces the base's 10; it is not taken for a key left out.
  EXPECT_EQ(def->columns[1].tab, 0) << "changed";
  EXPECT_EQ(def->columns[1].label, "A") << "kept from the base";
  EXPECT_EQ(def->columns[2].name, "b");
  EXPECT_FALSE(def->columns[2].dddw.has_value()) << "removed from the column";
  // The base gives b no 'edit' of its own; a drop-down style would only be implied by the dddw.
  // The style therefore has to be worked out after the merge, or b would keep a drop-down with no
  // table behind it.
  EXPECT_EQ(def->columns[2].edit, EditStyle::Edit) << "without its dddw, b is a plain edit";
  EXPECT_EQ(def->columns[2].tab, 20);
  EXPECT_EQ(def->columns[3].name, "d");
  EXPECT_TRUE(def->texts.empty());
  ASSERT_EQ(def->computes.size(), 1u);
  EXPECT_EQ(def->computes[0].name, "sum_a");
  EXPECT_EQ(def->header_height, 80);
  EXPECT_EQ(def->detail_height, 90);
  ASSERT_TRUE(def->update.has_value());
  EXPECT_EQ(def->update->table, "t");
  EXPECT_EQ(def->update->keys, std::vector<std::string>{"a"});
  // Replaced, not appended: joining the base's list to the child's would give b, b, d.
  EXPECT_EQ(def->update->updatable, (std::vector<std::string>{"b", "d"}));

  // A base may itself extend another; an added column goes after the base's.
  const char grandchild[] = R"toml(name = "t_grandchild"
extends = "t_child"
[[columns]]
name = "e"
type = "long"
)toml";
  // The grandchild has no select and no order and takes both from t_child. The lookup needs both
  // ancestors, since t_child's own base is looked up in turn.
  auto deeper = DefinitionRegistry::ParseText(grandchild, "t_grandchild.toml",
                                              Among({{"t_base", kBase}, {"t_child", child}}));
  ASSERT_EQ(deeper->columns.size(), 5u);
  // c comes first only through t_child's 'order', as kBase starts with a; so the order is
  // inherited too, and e follows it.
  EXPECT_EQ(deeper->columns[0].name, "c");
  EXPECT_EQ(deeper->columns[4].name, "e");
  EXPECT_EQ(deeper->detail_height, 90);
}

TEST(Extends, FaultsNameTheFileAndTheLine) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // "t_child" is the one loaded
    const char* fragment;
  };
  const std::string head = "name = \"t_child\"\nextends = \"t_base\"\n";
  // The text loaded is t_child's in each case, but the file blamed is the one holding the faulty
  // line. In the two-view circle that is t_base.toml, whose 'extends' closes the loop; when the
  // child removes b, it is again t_base.toml, whose 'updatable' still names it.
  const Case cases[] = {
      {"a base that is no view", {{"t_child", "name = \"t_child\"\nextends = \"t_nowhere\"\n"}},
       "t_child.toml: line 2: extends 't_nowhere', which is no view"},
      {"a circle",
       {{"t_child", head}, {"t_base", "name = \"t_base\"\nextends = \"t_child\"\n"}},
       "t_base.toml: line 2: extends 't_child' in a circle: t_child.toml -> t_base.toml -> t_child.toml"},
      {"a view extending itself", {{"t_child", "name = \"t_child\"\nextends = \"t_child\"\n"}},
       "t_child.toml: line 2: extends 't_child' in a circle"},
      {"removing a column the base lacks", {{"t_child", head + "[remove]\ncolumns = [\"z\"]\n"}, {"t_base", kBase}},
       "t_child.toml: line 3: [remove] columns names 'z', which the base does not have"},
      {"removing a key the base column lacks",
       {{"t_child", head + "[[columns]]\nname = \"c\"\nremove = [\"dddw\"]\n"}, {"t_base", kBase}},
       "t_child.toml: line 5: column 'c': 'remove' names 'dddw', which the base does not set"},
      {"removing keys of a column that is new",
       {{"t_child", head + "[[columns]]\nname = \"z\"\ntype = \"long\"\nremove = [\"tab\"]\n"}, {"t_base", kBase}},
       "t_child.toml: line 6: column 'z' is not in the base, so it has nothing to remove"},
      {"an order that leaves a column out", {{"t_child", head + "order = [\"c\", \"a\"]\n"}, {"t_base", kBase}},
       "t_child.toml: line 3: 'order' leaves out column 'b'"},
      {"an order without a base", {{"t_child", "name = \"t_child\"\norder = [\"a\"]\n"}},
       "t_child.toml: line 2: 'order' needs 'extends'"},
      // Checked once resolved: a fault of the merged view names the file that holds its line.
      {"a changed column's type", {{"t_child", head + "[[columns]]\nname = \"a\"\ntype = \"money\"\n"}, {"t_base", kBase}},
       "t_child.toml: line 3: column 'a': unknown column type 'money'"},
      {"the base's update naming a removed column",
       {{"t_child", head + "[remove]\ncolumns = [\"b\"]\n"}, {"t_base", kBase}},
       "t_base.toml: line 3: [update]: 'updatable' names 'b', which is not a column of the view"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // A case without a t_child makes at() throw std::out_of_range, which the catch below does
      // not take, so a badly written case fails instead of passing.
      DefinitionRegistry::ParseText(c.files.at("t_child"), "t_child.toml", Among(c.files));
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

// Here a view extends its own name and it is no circle: the folder's file is found first, and its
// 'extends' has to reach past it to the built-in view. In the table above the same text is a
// fault, because there only one view has the name.
TEST(Extends, ASiteFileExtendingABuiltInViewOfItsNameChangesOnlyWhatItGives) {
  static const unsigned char built_in[] =
      "name = \"t_site_base\"\nselect = \"SELECT a, b FROM t\"\n"
      "[[columns]]\nname = \"a\"\ntype = \"long\"\nlabel = \"A\"\n"
      "[[columns]]\nname = \"b\"\ntype = \"long\"\nlabel = \"B\"\n";
  const BuiltInView views[] = {{"t_site_base", "lib/t_site_base.toml", built_in, sizeof built_in - 1}};
  BuiltInViews registered(views, std::size(views));
  auto dir = std::filesystem::temp_directory_path() / ("dv_extends_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The file has no select, and no type for b, so it could not load by itself; both must come from
  // the built-in text.
  std::ofstream(dir / "t_site_base.toml")
      << "name = \"t_site_base\"\nextends = \"t_site_base\"\n[[columns]]\nname = \"b\"\nlabel = \"Bee\"\n";
  auto& reg = DefinitionRegistry::Instance();
  reg.AddSearchDir(dir.string());
  auto def = reg.Get("t_site_base");
  // The folder can go before the checks: Get has read the file by now, and the path compared below
  // is only text.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(def->file, (dir / "t_site_base.toml").string());
  ASSERT_EQ(def->columns.size(), 2u);
  // This label stands only in the built-in text, so it proves the merge, while the next one proves
  // that the file's value wins.
  EXPECT_EQ(def->columns[0].label, "A");
  EXPECT_EQ(def->columns[1].label, "Bee");
}

}  // namespace
}  // namespace rt::testing
