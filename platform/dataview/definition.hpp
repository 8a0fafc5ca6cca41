// platform/dataview/definition.hpp: a data view's definition, as loaded from its TOML file.
//
// FORMAT.md beside this file gives the file format. Definitions are immutable once loaded and
// shared by every DataView made from them; Modify() changes a view's own copy of the properties.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/value.hpp"

namespace rt {

enum class ViewStyle { Grid, Freeform, Print };
enum class EditStyle { Edit, DropDownList, DropDownView, CheckBox, Mask, None };
enum class WhereMode { Key, KeyAndUpdatable };
enum class Band { Header, Detail, Summary, Footer };
enum class Align { Left, Center, Right };
enum class Border { None, Box, Underline };

struct Font {
  std::string face = "宋体";
  int size = -9;        // negative: points
  int weight = 400;
  int charset = 134;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ColumnDef {
  std::string name;
  std::string dbname;          // "b_outstock.billid"; plain name when the select has one table
  ColumnType type;
  std::string label;
  std::optional<std::string> initial;
  std::vector<std::pair<std::string, std::string>> codes;  // display, code
  EditStyle edit = EditStyle::Edit;
  int limit = 0;
  struct DropDown {
    std::string view, display, data;
  };
  std::optional<DropDown> dddw;
  struct Check {
    std::string on = "1", off = "0", text;
  };
  std::optional<Check> checkbox;
  std::string mask;
  // A date or date-time mask whose editor drops down a calendar; what is typed is still checked
  // against the mask, the calendar only fills the text in.
  bool calendar = false;
  std::string format;
  int tab = 0;                 // 0 = read-only
  bool visible = true;
  Geometry geometry;
  Align alignment = Align::Left;
  bool suppress = false;
  Band band = Band::Detail;
  Border border = Border::None;
  std::optional<Font> font;
  std::optional<long> background;
};

struct ComputeDef {
  std::string name, expression, format;
  Band band = Band::Summary;
  Geometry geometry;
  Align alignment = Align::Right;
  Border border = Border::None;
  std::optional<Font> font;
  bool visible = true;
};

struct TextDef {
  std::string name, text;
  Band band = Band::Header;
  Geometry geometry;
  Align alignment = Align::Left;
  Border border = Border::None;
  std::optional<Font> font;
  bool visible = true;
};

struct LineDef {
  Band band = Band::Header;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ArgumentDef {
  std::string name;
  Type type = Type::String;
  bool blank = false;  // a null or blank value is bound as given instead of finding nothing
};

struct UpdateDef {
  std::string table;
  std::vector<std::string> keys;
  std::vector<std::string> updatable;
  std::string identity;
  WhereMode where = WhereMode::Key;
};

struct PrintDef {
  std::string orientation = "default";  // "default" | "landscape" | "portrait"
  std::string paper = "A4";
  int margin = 100;
};

struct ViewDef {
  std::string name;
  std::string file;            // where it was loaded from, for messages
  ViewStyle style = ViewStyle::Grid;
  std::string select;
  std::vector<ArgumentDef> arguments;
  std::vector<ColumnDef> columns;
  std::vector<ComputeDef> computes;
  std::vector<TextDef> texts;
  std::vector<LineDef> lines;
  std::optional<UpdateDef> update;
  std::string sort;
  PrintDef print;
  int header_height = 80, detail_height = 76, summary_height = 0, footer_height = 0;

  int ColumnIndex(const std::string& name) const;  // -1 when missing; also matches dbname
};

// A view file compiled into a program (cmake/embed_views.cmake writes them): the program finds
// its views wherever it runs from, without knowing the folders they came from.
struct BuiltInView {
  const char* name;
  const char* origin;  // the file it was compiled from, named in messages
  const unsigned char* text;
  std::size_t size;
};

// Registers built-in views with the registry when constructed; a library of views holds one
// statically, so linking the library is registering its views.
struct BuiltInViews {
  BuiltInViews(const BuiltInView* views, std::size_t count);
};

// Finds definitions by name: first a file <name>.toml in the folders given by AddSearchDir (a
// site's own files, which replace the built-in ones), then the built-in views. A definition that
// does not load is an error naming the file and the fault.
class DefinitionRegistry {
 public:
  // A view file's text and the file it came from.
  struct Source {
    std::string text;
    std::string file;
  };
  // Finds the file of the view `name` that a view's `extends` names. `below` is "" or, for a
  // file extending a view of its own name (a site's change to a built-in view), that file: the
  // base is then the next file of that name down the search order.
  using FindSource = std::function<std::optional<Source>(const std::string& name, const std::string& below)>;

  static DefinitionRegistry& Instance();
  void AddSearchDir(const std::string& dir);
  void AddBuiltIn(const BuiltInView& view);
  // Throws DefinitionError (message names the file and the fault) when missing or malformed.
  std::shared_ptr<const ViewDef> Get(const std::string& name);
  // Makes a parsed definition findable by its name ahead of the search path (tests).
  void Add(std::shared_ptr<const ViewDef> def);
  // Parses one file's text, its `extends` found through `find` (none: a base is no view).
  static std::shared_ptr<const ViewDef> ParseText(const std::string& text, const std::string& file,
                                                  const FindSource& find = {});

 private:
  std::optional<Source> Find(const std::string& name, const std::string& below = {}) const;

  std::vector<std::string> dirs_;
  std::map<std::string, BuiltInView> built_in_;
  std::map<std::string, std::string> built_in_twice_;  // name -> the origins that both claim it
  std::map<std::string, std::shared_ptr<const ViewDef>> cache_;
};

struct DefinitionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace rt
