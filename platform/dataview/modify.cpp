// platform/dataview/modify.cpp: Describe, Modify and the effective cell properties they set.
//
// Modify takes `object.property=value` settings separated by blanks, a value quoted '...' or "..."
// when it holds blanks. A property may be "default<TAB>expression": the default applies where the
// expression gives no number (null, for a row where a comparison met a null, takes the else
// branch inside the expression already). Modify checks every setting first and applies them only
// when all are good, so a refused text changes nothing.
#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/dataview/data_view_impl.hpp"

namespace rt {

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for a
// negative char, which a byte above 127 can be.
std::string Lower(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Takes an optional sign followed by digits alone, so "-12" gives -12, while "", "+", " 5" and
// "12a" give nullopt. Modify relies on that strictness to tell a plain number from an expression.
std::optional<long> ParseLong(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    // Tested before the multiplication, so a value of exactly 100000000000 may still take one more
    // digit and a longer one is refused.
    if (v > 100000000000L) return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// One parsed setting. The object keeps its case, since computed fields and texts are matched
// exactly; the property is in lower case, and the value has its quotes and ~ escapes resolved.
struct Setting {
  std::string object, property, value;
};

// Splits "a.b='x y' c.d=1" into settings; nullopt with `error` on a text that is not of that form.
std::optional<std::vector<Setting>> SplitSettings(const std::string& text, std::string& error) {
  // Each pass reads one setting: name, '=', value. A quoted value ends at its quote, so the next
  // setting may follow it without a blank.
  std::vector<Setting> out;
  size_t i = 0, n = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (true) {
    while (i < n && blank(text[i])) ++i;
    if (i >= n) break;
    size_t start = i;
    while (i < n && text[i] != '=' && !blank(text[i])) ++i;
    std::string name = text.substr(start, i - start);
    while (i < n && blank(text[i]) && text[i] != '\n') ++i;
    // Blanks may stand before the '=', but a line break there ends the name, so "a.b" alone on a
    // line is reported and does not take the '=' of a later line. The position in the message
    // counts from 1.
    if (i >= n || text[i] != '=') {
      error = "'" + name + "' has no '=' (at character " + std::to_string(start + 1) + ")";
      return std::nullopt;
    }
    ++i;
    while (i < n && (text[i] == ' ')) ++i;
    std::string value;
    if (i < n && (text[i] == '\'' || text[i] == '"')) {
      char q = text[i++];
      bool closed = false;
      while (i < n) {
        char c = text[i++];
        if (c == q) {
          closed = true;
          break;
        }
        // ~t, ~n and ~r become control characters and ~ before any other character gives that
        // character, so ~' puts a quote inside a '...' value and ~~ a single tilde.
        if (c == '~' && i < n) {
          char e = text[i++];
          value += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
          continue;
        }
        value += c;
      }
      if (!closed) {
        error = "the value of '" + name + "' has no closing quote";
        return std::nullopt;
      }
    } else {
      // An unquoted value stops at a tab too, so the "default<TAB>expression" form has to be
      // quoted, with a real tab or ~t inside.
      size_t vs = i;
      while (i < n && !blank(text[i])) ++i;
      value = text.substr(vs, i - vs);
    }
    // The first dot separates the two, so "datawindow.print.orientation" is the object
    // "datawindow" with the property "print.orientation".
    size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
      error = "'" + name + "' is not object.property";
      return std::nullopt;
    }
    out.push_back(Setting{name.substr(0, dot), Lower(name.substr(dot + 1)), value});
  }
  // A text that is empty or all blanks counts as an error, so Modify refuses it.
  if (out.empty()) error = "nothing to modify";
  return out.empty() ? std::nullopt : std::optional(out);
}

}  // namespace

// ---- Modify ----

std::string DataView::Modify(const std::string& text) {
  Impl& m = *impl_;
  m.filter_applied = {};  // what the filter reads may change with the definition
  std::string error;
  auto settings = SplitSettings(text, error);
  if (!settings) return "Modify refused: " + error + ".";

  std::vector<std::function<void()>> apply;
  auto refuse = [&](const Setting& s, const std::string& why) {
    return "Modify refused '" + s.object + "." + s.property + "': " + why + ".";
  };
  // "default<TAB>expression", "number" or "expression".
  auto property_value = [&](const Setting& s, bool flag, std::string& why) -> std::optional<PropertyValue> {
    // With a tab, the part before it is the fixed default and the rest the expression: "0<TAB>qty
    // > 5" gives fixed 0 and a bound comparison. Without one, a text ParseLong accepts is fixed
    // and any other is an expression. The raw text is kept as well, for Describe to give back.
    PropertyValue pv;
    pv.text = s.value;
    std::string fixed = s.value, expression;
    if (size_t tab = s.value.find('\t'); tab != std::string::npos) {
      fixed = s.value.substr(0, tab);
      expression = s.value.substr(tab + 1);
    } else if (!ParseLong(s.value)) {
      fixed.clear();
      expression = s.value;
    }
    if (!fixed.empty()) {
      pv.fixed = ParseLong(fixed);
      // The 0 or 1 rule covers only the fixed part; what an expression yields is known only per
      // row, in CellProperty.
      if (!pv.fixed || (flag && *pv.fixed != 0 && *pv.fixed != 1)) {
        why = "'" + fixed + "' is not " + (flag ? "0 or 1" : "a number");
        return std::nullopt;
      }
    }
    if (!expression.empty()) {
      expr::BindResult b = expr::Compile(expression, ViewColumns(m.def));
      if (!b.ok()) {
        why = b.error;
        return std::nullopt;
      }
      pv.bound = b.bound;
    }
    // Reached by an empty value or a lone tab, where neither part was filled.
    if (!pv.fixed && !pv.bound) {
      why = "no value";
      return std::nullopt;
    }
    return pv;
  };
  auto integer = [&](const Setting& s, int& target, std::string& why) -> bool {
    auto v = ParseLong(s.value);
    if (!v) {
      why = "'" + s.value + "' is not a number";
      return false;
    }
    // The closure runs after this call has returned, so it holds the address of the field inside
    // m.def and a copy of the number, not references to locals.
    int* t = &target;
    int val = static_cast<int>(*v);
    apply.push_back([t, val] { *t = val; });
    return true;
  };

  for (const Setting& s : *settings) {
    std::string why;
    // The lowered name serves only to recognise "datawindow"; the lookups below use the name as
    // written.
    const std::string obj = Lower(s.object);
    if (obj == "datawindow") {
      if (s.property == "print.orientation") {
        auto v = ParseLong(s.value);
        if (!v || *v < 0 || *v > 2) return refuse(s, "orientation is 0, 1 (landscape) or 2 (portrait)");
        int o = static_cast<int>(*v);
        apply.push_back([&m, o] { m.print_orientation = o; });
      } else if (s.property == "readonly") {
        std::string v = Lower(s.value);
        if (v != "yes" && v != "no") return refuse(s, "readonly is yes or no");
        bool ro = v == "yes";
        apply.push_back([&m, ro] { m.readonly = ro; });
      } else if (s.property == "table.select") {
        std::string sel = s.value;
        // Replaces the text alone: the column definitions stay as they are and no retrieve is
        // started here.
        apply.push_back([&m, sel] { m.def.select = sel; });
      } else {
        return refuse(s, "unknown property");
      }
      continue;
    }

    const bool colour = s.property == "background.color" || s.property == "color";
    const bool flag = s.property == "visible" || s.property == "protect";
    std::string key = s.object;
    // Takes `key` and `why` by reference, so it sees the column name put into `key` further down
    // and leaves its reason for refuse(). The queued closure copies the key, property and value,
    // since the locals end with this pass of the loop.
    auto stage_property = [&](bool allowed) -> bool {
      if (!allowed) return false;
      auto pv = property_value(s, flag, why);
      if (!pv) return false;
      PropertyValue v = *pv;
      std::string prop = s.property;
      apply.push_back([&m, key, prop, v] { m.props[key][prop] = v; });
      return true;
    };

    // Names are tried as a column, then a computed field, then a text; the first match takes the
    // setting even if a later kind has the same name.
    int c = m.Column(s.object);
    if (c >= 0) {
      // The closures keep references into m.def.columns until the end of the call. That holds
      // because no setting adds or removes a column; one that did would leave them dangling.
      ColumnDef& col = m.def.columns[static_cast<size_t>(c)];
      // Properties are stored under the column's own name, whichever name the caller used, because
      // CellProperty and Describe look them up by that one.
      key = col.name;
      bool ok = false;
      if (colour || flag) ok = stage_property(true);
      else if (s.property == "tabsequence") ok = integer(s, col.tab, why);
      else if (s.property == "x") ok = integer(s, col.geometry.x, why);
      else if (s.property == "y") ok = integer(s, col.geometry.y, why);
      else if (s.property == "width") ok = integer(s, col.geometry.width, why);
      else if (s.property == "height") ok = integer(s, col.geometry.height, why);
      else if (s.property == "edit.limit") ok = integer(s, col.limit, why);
      else if (s.property == "format") {
        std::string f = s.value;
        apply.push_back([&col, f] { col.format = f; });
        ok = true;
      } else if (why.empty()) {
        why = "unknown property of a column";
      }
      if (!ok) return refuse(s, why);
      continue;
    }
    auto compute = std::find_if(m.def.computes.begin(), m.def.computes.end(),
                                [&](const ComputeDef& d) { return d.name == s.object; });
    if (compute != m.def.computes.end()) {
      bool ok = false;
      if (colour || flag) ok = stage_property(true);
      else if (s.property == "expression") {
        // Compiled only as a check, and the result is dropped. When applied, the entry under this
        // name in m.computes is erased together with the change of text, so nothing held there for
        // the old expression outlives it.
        expr::BindResult b = expr::Compile(s.value, ViewColumns(m.def));
        if (!b.ok()) return refuse(s, b.error);
        std::string e = s.value, n = compute->name;
        ComputeDef* cd = &*compute;
        apply.push_back([&m, cd, e, n] {
          cd->expression = e;
          m.computes.erase(n);
        });
        ok = true;
      } else if (s.property == "format") {
        std::string f = s.value;
        ComputeDef* cd = &*compute;
        apply.push_back([cd, f] { cd->format = f; });
        ok = true;
      } else if (why.empty()) {
        why = "unknown property of a computed field";
      }
      if (!ok) return refuse(s, why);
      continue;
    }
    auto text_obj = std::find_if(m.def.texts.begin(), m.def.texts.end(),
                                 [&](const TextDef& d) { return !d.name.empty() && d.name == s.object; });
    if (text_obj != m.def.texts.end()) {
      bool ok = false;
      if (colour || flag) ok = stage_property(true);
      else if (s.property == "text") {
        std::string t = s.value;
        TextDef* td = &*text_obj;
        apply.push_back([td, t] { td->text = t; });
        ok = true;
      } else if (why.empty()) {
        why = "unknown property of a text";
      }
      if (!ok) return refuse(s, why);
      continue;
    }
    return refuse(s, "no object of that name in view '" + name() + "'");
  }
  // Run in the order of the text, so of two settings for one property the later stands: "a.x=1
  // a.x=2" leaves 2. Observers are told once, after all the changes are in place.
  for (auto& f : apply) f();
  m.Notify([](DataViewObserver& o) { o.RowsReset(); });
  return "";
}

// ---- CellProperty ----

std::optional<long> DataView::CellProperty(long row, const std::string& column, const std::string& property) const {
  const Impl& m = *impl_;
  // Asked per painted cell, mostly in lower case already: then no copy is made.
  const bool lower = std::none_of(property.begin(), property.end(), [](char ch) { return std::isupper(static_cast<unsigned char>(ch)); });
  std::string lowered = lower ? std::string() : Lower(property);
  const std::string& prop = lower ? property : lowered;
  int c = m.Column(column);
  // A name that is no column is used as written, matching the key under which Modify stores
  // properties of computed fields and texts.
  const std::string& key = c >= 0 ? m.def.columns[static_cast<size_t>(c)].name : column;
  if (auto o = m.props.find(key); o != m.props.end()) {
    if (auto p = o->second.find(prop); p != o->second.end()) {
      const PropertyValue& pv = p->second;
      if (pv.bound) {
        Value v = m.EvaluateBound(pv.bound, row, true);
        // A null, or a result that is neither boolean nor numeric, falls through to the fixed
        // default and, where there is none, to the definition. With "0<TAB>qty > 5" a true
        // comparison gives 1, a false one 0, and a null result the default 0.
        if (!v.IsNull()) {
          if (v.type() == Type::Boolean) return v.AsBool() ? 1 : 0;
          if (v.type() == Type::Long || v.type() == Type::Decimal) return static_cast<long>(v.AsLong());
        }
      }
      if (pv.fixed) return pv.fixed;
    }
  }
  if (c >= 0) {
    const ColumnDef& col = m.def.columns[static_cast<size_t>(c)];
    // May itself be empty, when the definition sets no background.
    if (prop == "background.color") return col.background;
    if (prop == "visible") return col.visible ? 1 : 0;
    if (prop == "protect") return 0;
    return std::nullopt;
  }
  if (prop == "visible") {
    for (const auto& cd : m.def.computes)
      if (cd.name == column) return cd.visible ? 1 : 0;
    for (const auto& td : m.def.texts)
      if (!td.name.empty() && td.name == column) return td.visible ? 1 : 0;
  }
  return std::nullopt;
}

// ---- Describe ----

std::string ColumnTypeText(const ColumnType& t) {
  switch (t.type) {
    case Type::String: return "char(" + std::to_string(t.length) + ")";
    case Type::Decimal: return "decimal(" + std::to_string(t.scale) + ")";
    case Type::Long: return "long";
    case Type::Date: return "date";
    case Type::DateTime: return "datetime";
    case Type::Boolean: return "boolean";
  }
  return "?";
}

namespace {

const char* BandText(Band b) {
  switch (b) {
    case Band::Header: return "header";
    case Band::Detail: return "detail";
    case Band::Summary: return "summary";
    case Band::Footer: return "footer";
  }
  return "detail";
}

}  // namespace

// Answers in text: "!" for an unknown object or property or a malformed request, "?" for several
// known properties that have no value set. Property names match in any case, while computed fields
// and texts need their exact name.
std::string DataView::Describe(const std::string& property) const {
  const Impl& m = *impl_;
  std::string p = property;
  p.erase(0, p.find_first_not_of(" \t"));
  p.erase(p.find_last_not_of(" \t") + 1);

  // evaluate('expression', row)
  if (Lower(p.substr(0, 9)) == "evaluate(" && p.size() > 10 && p.back() == ')') {
    // Drops the nine characters of "evaluate(" and the closing parenthesis: "evaluate('1+1', 3)"
    // leaves "'1+1', 3".
    std::string inner = p.substr(9, p.size() - 10);
    // The last comma is the separator, since the expression may hold commas of its own: in "'if(a,
    // 1, 2)', 3" the row is 3.
    size_t comma = inner.rfind(',');
    if (comma == std::string::npos) return "!";
    std::string e = inner.substr(0, comma);
    e.erase(0, e.find_first_not_of(' '));
    e.erase(e.find_last_not_of(' ') + 1);
    if (e.size() < 2 || (e.front() != '\'' && e.front() != '"') || e.back() != e.front()) return "!";
    std::string rowtext = inner.substr(comma + 1);
    rowtext.erase(0, rowtext.find_first_not_of(' '));
    rowtext.erase(rowtext.find_last_not_of(' ') + 1);
    auto row = ParseLong(rowtext);
    if (!row) return "!";
    // The expression is a quoted literal: a doubled quote (or ~ and the quote) stands for one.
    const char q = e.front();
    std::string body;
    // Walks between the outer quotes. The test on i + 2 keeps the closing quote from being taken
    // as the second of a pair. 'it''s' becomes it's; a ~ before anything but the quote is left for
    // the expression compiler.
    for (size_t i = 1; i + 1 < e.size(); ++i) {
      if ((e[i] == q || e[i] == '~') && i + 2 < e.size() && e[i + 1] == q) ++i;
      body += e[i];
    }
    expr::BindResult b = expr::Compile(body, ViewColumns(m.def));
    if (!b.ok()) return "!";
    return m.EvaluateBound(b.bound, *row, false).ToText();
  }

  size_t dot = p.find('.');
  if (dot == std::string::npos) return "!";
  std::string obj = p.substr(0, dot), prop = Lower(p.substr(dot + 1));
  if (Lower(obj) == "datawindow") {
    if (prop == "table.select") return m.def.select;
    if (prop == "print.orientation") return std::to_string(m.print_orientation);
    if (prop == "readonly") return m.readonly ? "yes" : "no";
    if (prop == "table.updatetable") return m.def.update ? m.def.update->table : "?";
    if (prop == "column.count") return std::to_string(m.def.columns.size());
    return "!";
  }
  // What Modify stored in m.props comes before the definition and is returned as it was given,
  // default and tab included. Settings such as x, width or format were written into the definition
  // itself, so the branches below already show them.
  std::string key = obj;
  int c = m.Column(obj);
  if (c >= 0) key = m.def.columns[static_cast<size_t>(c)].name;
  if (auto o = m.props.find(key); o != m.props.end())
    if (auto it = o->second.find(prop); it != o->second.end()) return it->second.text;

  if (c >= 0) {
    const ColumnDef& col = m.def.columns[static_cast<size_t>(c)];
    if (prop == "name") return col.name;
    if (prop == "dbname") return col.dbname;
    if (prop == "coltype") return ColumnTypeText(col.type);
    if (prop == "tabsequence") return std::to_string(col.tab);
    if (prop == "protect") return "0";
    if (prop == "visible") return col.visible ? "1" : "0";
    if (prop == "background.color") return col.background ? std::to_string(*col.background) : "?";
    if (prop == "color") return "?";
    if (prop == "format") return col.format.empty() ? "?" : col.format;
    if (prop == "edit.limit") return std::to_string(col.limit);
    // Column ids count from 1, while the index c counts from 0.
    if (prop == "id") return std::to_string(c + 1);
    if (prop == "type") return "column";
    if (prop == "band") return BandText(col.band);
    if (prop == "x") return std::to_string(col.geometry.x);
    if (prop == "y") return std::to_string(col.geometry.y);
    if (prop == "width") return std::to_string(col.geometry.width);
    if (prop == "height") return std::to_string(col.geometry.height);
    return "!";
  }
  for (const auto& cd : m.def.computes) {
    if (cd.name != obj) continue;
    if (prop == "expression") return cd.expression;
    if (prop == "format") return cd.format.empty() ? "?" : cd.format;
    if (prop == "type") return "compute";
    if (prop == "visible") return cd.visible ? "1" : "0";
    if (prop == "band") return BandText(cd.band);
    return "!";
  }
  for (const auto& td : m.def.texts) {
    if (td.name.empty() || td.name != obj) continue;
    if (prop == "text") return td.text;
    if (prop == "type") return "text";
    if (prop == "visible") return td.visible ? "1" : "0";
    if (prop == "band") return BandText(td.band);
    return "!";
  }
  return "!";
}

// Compiles the expression anew on each call. One that does not compile gives a default Value and
// leaves last_error untouched, so a caller who needs the reason must get it elsewhere.
Value DataView::Evaluate(const std::string& expression, long row) const {
  expr::BindResult b = expr::Compile(expression, ViewColumns(impl_->def));
  if (!b.ok()) return Value();
  return impl_->EvaluateBound(b.bound, row, false);
}

}  // namespace rt
