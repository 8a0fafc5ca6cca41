// tests/host/db/site_views_test.cpp: a site's own view file, in the folder the settings name,
// replaces the built-in view of its name; every other view stays the built-in one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/app/application.hpp"
#include "platform/dataview/definition.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/headless.hpp"
#include "tests/host/db/temp_dir.hpp"

namespace {

// Starts a whole application on a new database with --views naming a folder that holds one view
// file, then asks the shared DefinitionRegistry where two views came from. dddw_unit must come
// from the site's file with its single column, dddw_spec from the built-in folder.
TEST(SiteViews, AFileInTheViewsFolderReplacesTheBuiltInViewOfItsName) {
  TempDir dir;
  // Write creates no folders, so site must exist before a file is written into it.
  std::filesystem::create_directories(dir.File("site"));
  const std::string site_file = dir.Write("site/dddw_unit.toml",
                                          "name = \"dddw_unit\"\n"
                                          "select = \"SELECT unit_name FROM c_unit\"\n"
                                          "[[columns]]\nname = \"unit_name\"\ntype = \"char(20)\"\n");
  const std::string database = "--database=" + dir.File("a.db");
  const std::string views = "--views=" + dir.File("site");
  const char* argv[] = {"outbound", database.c_str(), "--user=clerk1", views.c_str()};
  rt::ui::HeadlessFrontend ui;
  {
    // The application lives in an inner block so that its destructor has run before the last
    // check, which expects the connection to be closed.
    host::Application app(ui);
    // Set before Start, which calls it; --user already supplies the id, so only the password is
    // filled in.
    app.SetLogin([](host::Credentials& asked) {
      asked.password = "clerk1-demo";
      return true;
    });
    ASSERT_EQ(app.Start("", 4, argv), 0);
    auto& registry = rt::DefinitionRegistry::Instance();
    auto unit = registry.Get("dddw_unit");
    EXPECT_EQ(unit->file, site_file);
    ASSERT_EQ(unit->columns.size(), 1u);
    EXPECT_EQ(unit->columns[0].name, "unit_name");
    EXPECT_EQ(registry.Get("dddw_spec")->file, "host/views/dddw_spec.toml")
        << "a view the site does not change is the built-in one";
  }
  EXPECT_FALSE(sqlca.IsConnected());
}

}  // namespace
