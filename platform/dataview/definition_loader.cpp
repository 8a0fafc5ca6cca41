// platform/dataview/definition_loader.cpp: reads one view definition from its TOML text (FORMAT.md).
//
// The reader is strict: an unknown key, a value of the wrong kind, an unknown type or style, or an
// update setting that names a column the view lacks is refused with the file, the line and the
// fault, because a silently ignored misspelling ("widht") shows up only later as a wrong screen.
#include <set>
#include <sstream>

#include "platform/dataview/data_view_impl.hpp"
#include "platform/dataview/definition.hpp"
#include "platform/dataview/view_extends.hpp"
#include "platform/expr/expression.hpp"

namespace rt {
namespace {

// Where a fault stands: the line, and the file when it is not the one being loaded (a view that
// extends another also holds what it did not change of its base, from the base's file).
struct Where {
  // Not explicit on purpose: it lets a Fault be written with a plain number, as in the one for a
  // view without columns.
  Where(int at) : line(at) {}  // a bare line number stands in the file being loaded
  Where(int at, std::string in) : line(at), file(std::move(in)) {}
  int line;
  std::string file;
};

// Thrown as it stands from anywhere in the reader and turned into a DefinitionError by ParseText,
// which adds the file name. It does not derive from std::exception, so a handler for that type
// would not see it.
struct Fault {
  std::string message;
  Where where;
};

// The path is the name handed to toml::parse for the text this node came from. It is a pointer
// that may be null; the empty file name then stands for the file being loaded.
Where LineOf(const toml::node& n) {
  const auto& path = n.source().path;
  return Where(static_cast<int>(n.source().begin.line), path ? *path : std::string());
}

// One TOML table of the file, read key by key; `where` names it in messages ("column 'billid'").
class Reader {
 public:
  // Building a Reader is itself the check for misspelled keys: it throws on the first key not in
  // `allowed`, before any value is read. A key newly read from a table must therefore be added to
  // that table's list too. The Reader keeps a reference to the table, which must outlive it.
  Reader(const toml::table& t, std::string where, std::set<std::string> allowed)
      : t_(t), where_(std::move(where)) {
    for (auto&& [k, v] : t_) {
      if (!allowed.count(std::string(k.str())))
        throw Fault{where_ + ": unknown key '" + std::string(k.str()) + "'", LineOf(v)};
    }
  }

  const toml::node* Node(const char* key) const { return t_.get(key); }
  // Builds the fault without throwing it, so callers write `throw Wrong(...)`. It points at the
  // value's line when the key is there, else at the table's.
  Fault Wrong(const char* key, const char* what) const {
    const toml::node* n = Node(key);
    return Fault{where_ + ": '" + key + "' must be " + what, n ? LineOf(*n) : LineOf(t_)};
  }

  // An absent key is nullopt, while a value of another kind is a fault. value_exact converts
  // nothing, so `label = 5` is refused rather than read as "5". The other getters follow the same
  // split between absent and wrong.
  std::optional<std::string> OptString(const char* key) const {
    const toml::node* n = Node(key);
    if (!n) return std::nullopt;
    if (auto s = n->value_exact<std::string>()) return *s;
    throw Wrong(key, "a text");
  }
  std::string String(const char* key, std::string fallback = {}) const {
    return OptString(key).value_or(std::move(fallback));
  }
  std::string Required(const char* key) const {
    auto s = OptString(key);
    // An empty text counts as missing, so callers need no test of their own for "".
    if (!s || s->empty()) throw Fault{where_ + ": '" + key + "' is missing", LineOf(t_)};
    return *s;
  }
  // Text, or a number or boolean written without quotes (initial = 1).
  std::optional<std::string> OptScalarText(const char* key) const {
    const toml::node* n = Node(key);
    if (!n) return std::nullopt;
    if (auto s = n->value_exact<std::string>()) return *s;
    if (auto i = n->value_exact<int64_t>()) return std::to_string(*i);
    if (auto d = n->value_exact<double>()) {
      std::ostringstream o;
      o << *d;
      return o.str();
    }
    // A boolean becomes "1" or "0", the same texts a checkbox has for on and off by default.
    if (auto b = n->value_exact<bool>()) return *b ? "1" : "0";
    throw Wrong(key, "a text or a number");
  }
  std::optional<int64_t> OptInt(const char* key) const {
    const toml::node* n = Node(key);
    if (!n) return std::nullopt;
    if (auto i = n->value_exact<int64_t>()) return *i;
    throw Wrong(key, "a whole number");
  }
  int Int(const char* key, int fallback) const {
    return static_cast<int>(OptInt(key).value_or(fallback));
  }
  bool Bool(const char* key, bool fallback) const {
    const toml::node* n = Node(key);
    if (!n) return fallback;
    if (auto b = n->value_exact<bool>()) return *b;
    throw Wrong(key, "true or false");
  }
  // Points into the parsed tree, which keeps ownership; null means the key is absent, as it does
  // for Array.
  const toml::table* Table(const char* key) const {
    const toml::node* n = Node(key);
    if (!n) return nullptr;
    if (auto* t = n->as_table()) return t;
    throw Wrong(key, "a table");
  }
  const toml::array* Array(const char* key) const {
    const toml::node* n = Node(key);
    if (!n) return nullptr;
    if (auto* a = n->as_array()) return a;
    throw Wrong(key, "an array");
  }
  // An absent key and an empty array both give an empty list. A caller that needs at least one
  // entry checks for itself, as the update section does for its keys.
  std::vector<std::string> Strings(const char* key) const {
    std::vector<std::string> out;
    if (const toml::array* a = Array(key)) {
      for (auto&& e : *a) {
        auto s = e.value_exact<std::string>();
        if (!s) throw Wrong(key, "an array of texts");
        out.push_back(*s);
      }
    }
    return out;
  }
  // Maps a text to its enum value by exact, case-sensitive comparison. The names passed over are
  // collected on the way, so when none matches the message can list what is accepted: "'band' must
  // be one of header, detail, summary, footer (not 'top')".
  template <class E>
  E Choice(const char* key, const std::vector<std::pair<const char*, E>>& choices, E fallback) const {
    auto s = OptString(key);
    if (!s) return fallback;
    std::string names;
    for (const auto& [name, value] : choices) {
      if (*s == name) return value;
      names += names.empty() ? "" : ", ";
      names += name;
    }
    // The temporary text behind c_str() lives until the end of this full expression, and Wrong
    // copies it into the message before that.
    throw Wrong(key, ("one of " + names + " (not '" + *s + "')").c_str());
  }
  // An array of tables ([[columns]]), each read by `f`.
  template <class F>
  void Each(const char* key, F&& f) const {
    // An absent key simply calls `f` for nothing; whether that is acceptable is the caller's
    // decision.
    const toml::array* a = Array(key);
    if (!a) return;
    for (auto&& e : *a) {
      const toml::table* t = e.as_table();
      if (!t) throw Wrong(key, "an array of tables");
      f(*t);
    }
  }
  const std::string& where() const { return where_; }
  Where line() const { return LineOf(t_); }

 private:
  const toml::table& t_;
  std::string where_;
};

// Kept as lists of pairs rather than maps so that messages name the choices in this order.
const std::vector<std::pair<const char*, Band>> kBands = {
    {"header", Band::Header}, {"detail", Band::Detail}, {"summary", Band::Summary}, {"footer", Band::Footer}};
const std::vector<std::pair<const char*, Align>> kAligns = {
    {"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}};
const std::vector<std::pair<const char*, Border>> kBorders = {
    {"none", Border::None}, {"box", Border::Box}, {"underline", Border::Underline}};

// Keys left out of the table take the defaults of Font. No table at all gives nullopt, which keeps
// "no font given" apart from "a font with the default values".
std::optional<Font> ReadFont(const Reader& r) {
  const toml::table* t = r.Table("font");
  if (!t) return std::nullopt;
  Reader f(*t, r.where() + " font", {"face", "size", "weight", "charset"});
  Font font;
  font.face = f.String("face", font.face);
  font.size = f.Int("size", font.size);
  font.weight = f.Int("weight", font.weight);
  font.charset = f.Int("charset", font.charset);
  return font;
}

Geometry ReadGeometry(const Reader& r) {
  return Geometry{r.Int("x", 0), r.Int("y", 0), r.Int("width", 0), r.Int("height", 0)};
}

// Shared by the two Readers that ReadColumn makes over the same table; a new column setting has to
// be listed here before it can be read.
const std::set<std::string> kColumnKeys = {
    "name", "dbname", "type", "label", "initial", "codes", "edit", "limit", "dddw", "checkbox", "mask", "calendar", "format",
    "tab", "visible", "x", "y", "width", "height", "alignment", "suppress", "band", "border", "font", "background"};

// `index` is 0-based, but messages count from 1: index 2 is "column 3".
ColumnDef ReadColumn(const toml::table& t, size_t index) {
  ColumnDef c;
  // The name is read through a short-lived Reader first, so that the faults after it can say
  // "column 'billid'". An unknown key is found while that first Reader is built, before the name
  // is known, and is therefore reported by the column's number.
  c.name = Reader(t, "column " + std::to_string(index + 1), kColumnKeys).Required("name");
  Reader r(t, "column '" + c.name + "'", kColumnKeys);
  c.dbname = r.String("dbname", c.name);
  std::string type = r.Required("type");
  auto ct = ColumnType::Parse(type);
  if (!ct) throw Fault{r.where() + ": unknown column type '" + type + "'", r.line()};
  c.type = *ct;
  c.label = r.String("label");
  c.initial = r.OptScalarText("initial");
  if (const toml::array* codes = r.Array("codes")) {
    for (auto&& e : *codes) {
      const toml::array* pair = e.as_array();
      if (!pair || pair->size() != 2) throw r.Wrong("codes", "pairs [display, code]");
      // Codes may be written as whole numbers: ["Yes", 1] is stored as the texts "Yes" and "1".
      // Other kinds, booleans and fractions included, are refused.
      auto text = [&](const toml::node& n) -> std::string {
        if (auto s = n.value_exact<std::string>()) return *s;
        if (auto i = n.value_exact<int64_t>()) return std::to_string(*i);
        throw r.Wrong("codes", "pairs of texts [display, code]");
      };
      c.codes.emplace_back(text(*pair->get(0)), text(*pair->get(1)));
    }
  }
  if (const toml::table* d = r.Table("dddw")) {
    Reader dr(*d, r.where() + " dddw", {"view", "display", "data"});
    c.dddw = ColumnDef::DropDown{dr.Required("view"), dr.Required("display"), dr.Required("data")};
  }
  if (const toml::table* cb = r.Table("checkbox")) {
    Reader cr(*cb, r.where() + " checkbox", {"on", "off", "text"});
    ColumnDef::Check check;
    // Each part left out keeps the default of ColumnDef::Check, so a table that gives just a text
    // still has "1" for on and "0" for off.
    check.on = cr.OptScalarText("on").value_or(check.on);
    check.off = cr.OptScalarText("off").value_or(check.off);
    check.text = cr.String("text");
    c.checkbox = check;
  }
  c.mask = r.String("mask");
  c.format = r.String("format");
  // Without an explicit edit style, the settings given say which one is meant.
  EditStyle implied = c.dddw ? EditStyle::DropDownView
                      : c.checkbox ? EditStyle::CheckBox
                      : !c.mask.empty() ? EditStyle::Mask
                      : !c.codes.empty() ? EditStyle::DropDownList
                                         : EditStyle::Edit;
  // An explicit style beats the implied one. Without it, dddw comes before checkbox, then mask,
  // then codes: a column with both a mask and codes is a Mask, and needs edit = "ddlb" to become a
  // drop-down list. Settings that the chosen style does not use are kept in the definition.
  c.edit = r.Choice<EditStyle>("edit",
                               {{"edit", EditStyle::Edit},
                                {"ddlb", EditStyle::DropDownList},
                                {"dddw", EditStyle::DropDownView},
                                {"checkbox", EditStyle::CheckBox},
                                {"mask", EditStyle::Mask},
                                {"none", EditStyle::None}},
                               implied);
  // These checks come after the choice because an explicit style can name one whose settings were
  // not given. A drop-down view or a mask cannot do without them and is refused; a checkbox gets
  // default settings instead.
  if (c.edit == EditStyle::DropDownView && !c.dddw)
    throw Fault{r.where() + ": edit = \"dddw\" needs a dddw = { view, display, data }", r.line()};
  if (c.edit == EditStyle::CheckBox && !c.checkbox) c.checkbox = ColumnDef::Check{};
  if (c.edit == EditStyle::Mask && c.mask.empty())
    throw Fault{r.where() + ": edit = \"mask\" needs a mask", r.line()};
  c.calendar = r.Bool("calendar", false);
  // Tests the style as settled above, so a mask alone is enough, since it implies Mask. A column
  // with a mask but an explicit edit = "edit" is refused here.
  if (c.calendar && (c.edit != EditStyle::Mask ||
                     (c.type.type != Type::Date && c.type.type != Type::DateTime)))
    throw Fault{r.where() + ": calendar = true needs a date or datetime column with a mask", r.line()};
  c.limit = r.Int("limit", 0);
  c.tab = r.Int("tab", 0);
  c.visible = r.Bool("visible", true);
  c.geometry = ReadGeometry(r);
  c.alignment = r.Choice<Align>("alignment", kAligns, Align::Left);
  c.suppress = r.Bool("suppress", false);
  c.band = r.Choice<Band>("band", kBands, Band::Detail);
  c.border = r.Choice<Border>("border", kBorders, Border::None);
  c.font = ReadFont(r);
  // Stays unset when absent, so a background of 0 is still told apart from none given.
  if (auto bg = r.OptInt("background")) c.background = static_cast<long>(*bg);
  return c;
}

// Compares view names alone, unlike ViewDef::ColumnIndex, so a database name such as
// "b_outstock.billid" is refused in the update section unless the column is also named that.
void CheckColumnName(const ViewDef& def, const Reader& r, const std::string& name, const char* key) {
  for (const auto& c : def.columns)
    if (c.name == name) return;
  throw Fault{r.where() + ": '" + key + "' names '" + name + "', which is not a column of the view", r.line()};
}

// Builds the definition section by section in an order that matters: columns come before the
// update settings, the computed fields' expressions and the sort, because those three are checked
// against the columns read so far. The order of the sections in the TOML text does not matter,
// since each is looked up by key.
std::shared_ptr<ViewDef> Read(const toml::table& root, const std::string& file) {
  // `extends` is not among the accepted keys, so a table that still held it would be refused here;
  // ParseText passes the table through ResolveExtends first.
  Reader r(root, "view", {"name", "style", "sort", "select", "arguments", "update", "columns", "computes",
                          "texts", "lines", "print", "bands"});
  auto def = std::make_shared<ViewDef>();
  def->file = file;
  def->name = r.Required("name");
  def->style = r.Choice<ViewStyle>(
      "style", {{"grid", ViewStyle::Grid}, {"freeform", ViewStyle::Freeform}, {"print", ViewStyle::Print}},
      ViewStyle::Grid);
  def->sort = r.String("sort");
  def->select = r.Required("select");

  r.Each("arguments", [&](const toml::table& t) {
    Reader a(t, "argument " + std::to_string(def->arguments.size() + 1), {"name", "type", "blank"});
    ArgumentDef arg;
    arg.name = a.Required("name");
    // "number" and "decimal" are two spellings of one type; an argument without a type is a
    // string.
    arg.type = a.Choice<Type>("type",
                              {{"string", Type::String},
                               {"number", Type::Decimal},
                               {"decimal", Type::Decimal},
                               {"datetime", Type::DateTime},
                               {"date", Type::Date}},
                              Type::String);
    arg.blank = a.Bool("blank", false);
    def->arguments.push_back(arg);
  });

  r.Each("columns", [&](const toml::table& t) {
    ColumnDef c = ReadColumn(t, def->columns.size());
    // Names must be unique because lookups by name stop at the first match, which would leave a
    // second column of that name out of reach. Two columns may share a dbname.
    for (const auto& other : def->columns)
      if (other.name == c.name) throw Fault{"column '" + c.name + "' is defined twice", LineOf(t)};
    def->columns.push_back(std::move(c));
  });
  if (def->columns.empty()) throw Fault{"view: no [[columns]]", 1};

  std::vector<Where> expression_lines;  // where each compute's expression stands, for its errors
  r.Each("computes", [&](const toml::table& t) {
    const toml::node* expression = t.get("expression");
    // One entry is added per table, in step with def->computes, because the compile loop further
    // down uses the same index for both. The expression may still be missing at this point, in
    // which case the table's line stands in until Required refuses it below.
    expression_lines.push_back(expression != nullptr ? LineOf(*expression) : LineOf(t));
    Reader c(t, "compute " + std::to_string(def->computes.size() + 1),
             {"name", "expression", "format", "band", "x", "y", "width", "height", "alignment", "border", "font",
              "visible"});
    ComputeDef cd;
    cd.name = c.Required("name");
    cd.expression = c.Required("expression");
    cd.format = c.String("format");
    cd.band = c.Choice<Band>("band", kBands, Band::Summary);
    cd.geometry = ReadGeometry(c);
    cd.alignment = c.Choice<Align>("alignment", kAligns, Align::Right);
    cd.border = c.Choice<Border>("border", kBorders, Border::None);
    cd.font = ReadFont(c);
    cd.visible = c.Bool("visible", true);
    def->computes.push_back(std::move(cd));
  });

  // No key is required of a text: without a name or a text it is kept with empty ones.
  r.Each("texts", [&](const toml::table& t) {
    Reader c(t, "text " + std::to_string(def->texts.size() + 1),
             {"name", "text", "band", "x", "y", "width", "height", "alignment", "border", "font", "visible"});
    TextDef td;
    td.name = c.String("name");
    td.text = c.String("text");
    td.band = c.Choice<Band>("band", kBands, Band::Header);
    td.geometry = ReadGeometry(c);
    td.alignment = c.Choice<Align>("alignment", kAligns, Align::Left);
    td.border = c.Choice<Border>("border", kBorders, Border::None);
    td.font = ReadFont(c);
    td.visible = c.Bool("visible", true);
    def->texts.push_back(std::move(td));
  });

  r.Each("lines", [&](const toml::table& t) {
    Reader c(t, "line " + std::to_string(def->lines.size() + 1), {"band", "x1", "y1", "x2", "y2"});
    LineDef ld;
    ld.band = c.Choice<Band>("band", kBands, Band::Header);
    ld.x1 = c.Int("x1", 0);
    ld.y1 = c.Int("y1", 0);
    ld.x2 = c.Int("x2", 0);
    ld.y2 = c.Int("y2", 0);
    def->lines.push_back(ld);
  });

  // Without this table def->update stays unset, which is different from an update section with
  // empty lists.
  if (const toml::table* u = r.Table("update")) {
    Reader ur(*u, "[update]", {"table", "keys", "updatable", "identity", "where"});
    UpdateDef ud;
    ud.table = ur.Required("table");
    ud.keys = ur.Strings("keys");
    ud.updatable = ur.Strings("updatable");
    ud.identity = ur.String("identity");
    ud.where = ur.Choice<WhereMode>("where", {{"key", WhereMode::Key}, {"key_and_updatable", WhereMode::KeyAndUpdatable}},
                                    WhereMode::Key);
    // The key is what ties an UPDATE or DELETE to its row, so a section without one is refused at
    // load. `updatable` may be empty and `identity` may be left out.
    if (ud.keys.empty()) throw Fault{"[update]: 'keys' names no column", ur.line()};
    for (const auto& k : ud.keys) CheckColumnName(*def, ur, k, "keys");
    for (const auto& k : ud.updatable) CheckColumnName(*def, ur, k, "updatable");
    if (!ud.identity.empty()) CheckColumnName(*def, ur, ud.identity, "identity");
    def->update = std::move(ud);
  }

  if (const toml::table* p = r.Table("print")) {
    Reader pr(*p, "[print]", {"orientation", "paper", "margin"});
    // Each choice maps to itself; Choice is used here to refuse other spellings, while the
    // definition keeps the text.
    def->print.orientation = pr.Choice<std::string>(
        "orientation", {{"default", "default"}, {"landscape", "landscape"}, {"portrait", "portrait"}}, "default");
    def->print.paper = pr.String("paper", "A4");
    def->print.margin = pr.Int("margin", 100);
  }

  if (const toml::table* b = r.Table("bands")) {
    Reader br(*b, "[bands]", {"header", "detail", "summary", "footer"});
    // A height left out keeps the value ViewDef starts with: a table giving just summary = 60
    // leaves header at 80, detail at 76 and footer at 0.
    def->header_height = br.Int("header", def->header_height);
    def->detail_height = br.Int("detail", def->detail_height);
    def->summary_height = br.Int("summary", def->summary_height);
    def->footer_height = br.Int("footer", def->footer_height);
  }

  // Compiled here to find errors while the file and line are still known; the result is dropped,
  // as each view compiles its computed fields on use. It has to wait until the columns are
  // complete, since ViewColumns resolves names against them.
  for (std::size_t i = 0; i < def->computes.size(); ++i) {
    const ComputeDef& c = def->computes[i];
    expr::BindResult b = expr::Compile(c.expression, ViewColumns(*def));
    if (!b.ok()) throw Fault{"compute '" + c.name + "': " + b.error, expression_lines[i]};
  }

  if (!def->sort.empty()) {
    // A sort naming no column of the view is a fault of the file, found now rather than at retrieve.
    std::stringstream ss(def->sort);
    std::string item;
    // For "code A, qty D" the pieces are "code A" and " qty D", and reading one word from each
    // skips the blank and gives "code" and "qty". The direction after the name is not looked at
    // here. An empty piece, as between two commas in a row, leaves `col` empty and is passed over.
    while (std::getline(ss, item, ',')) {
      std::stringstream words(item);
      std::string col;
      words >> col;
      // ColumnIndex also matches database names, so a sort may use either form, unlike the names
      // in the update section.
      if (!col.empty() && def->ColumnIndex(col) < 0)
        throw Fault{"view: 'sort' names '" + col + "', which is not a column of the view",
                    root.get("sort") != nullptr ? LineOf(*root.get("sort")) : r.line()};
    }
  }
  return def;
}

}  // namespace

// Turns text into a finished definition in three steps: parse, merge in the base named by
// `extends`, then read strictly. It caches nothing, which is left to Get and Add. Syntax errors
// and Faults both leave as DefinitionError with file and line; a DefinitionError raised inside the
// try matches neither handler and passes through unchanged.
std::shared_ptr<const ViewDef> DefinitionRegistry::ParseText(const std::string& text, const std::string& file,
                                                             const FindSource& find) {
  try {
    // Giving `file` to toml::parse stores it as the source path of the nodes, which LineOf reads
    // back later to say which file a fault stands in.
    toml::table root = ResolveExtends(toml::parse(text, file), file, find);
    return Read(root, file);
  } catch (const toml::parse_error& e) {
    throw DefinitionError(file + ": line " + std::to_string(e.source().begin.line) + ": " +
                          std::string(e.description()));
  } catch (const Fault& f) {
    // An empty file name comes from a bare line number or a node without a path, and means the
    // file being loaded. For a setting taken from a base view, the path is the base's, so the
    // message sends the reader to the right file.
    const std::string& in = f.where.file.empty() ? file : f.where.file;
    throw DefinitionError(in + ": line " + std::to_string(f.where.line) + ": " + f.message);
  }
}

}  // namespace rt
