// platform/db/server_dialect.cpp: the dialect table of the server driver (server_dialect.hpp).
//
// Each rule is a phrase of the file's SQL and what the server says for it; every other text runs
// on both as written.
#include "platform/db/server_dialect.hpp"

#include <cctype>
#include <mutex>
#include <regex>
#include <unordered_map>

#include "platform/db/statement.hpp"

namespace rt::db {

std::string InServerDialect(const std::string& sql) {
  static const struct Rule {
    std::regex pattern;
    const char* replacement;
  } rules[] = {
      // A text compared ignoring trailing blanks: the blank-padded character type does that.
      {std::regex(R"(\s+COLLATE\s+RTRIM\b)", std::regex::icase), "::bpchar"},
      // A unary plus the file's planner reads as "use no index for this column".
      {std::regex(R"(\b(WHERE|AND|OR|ON)\s+\+\s*(?=[A-Za-z_]))", std::regex::icase), "$1 "},
      // A list of the distinct values of a group, comma-separated.
      {std::regex(R"(\bgroup_concat\(\s*DISTINCT\s+((?:[^()]|\([^()]*\))*)\))", std::regex::icase),
       "string_agg(DISTINCT $1, ',')"},
      // Null-safe equality.
      {std::regex(R"(\bIS\s+NOT\s+(?!NULL\b|DISTINCT\b|TRUE\b|FALSE\b))", std::regex::icase), "IS DISTINCT FROM "},
      {std::regex(R"(\bIS\s+(?!NOT\b|NULL\b|DISTINCT\b|TRUE\b|FALSE\b))", std::regex::icase), "IS NOT DISTINCT FROM "},
  };
  std::string text = sql;
  for (const Rule& r : rules) text = std::regex_replace(text, r.pattern, r.replacement);
  // An insert that skips a row whose key is taken.
  static const std::regex ignore(R"(^\s*INSERT\s+OR\s+IGNORE\s+INTO\b)", std::regex::icase);
  if (std::regex_search(text, ignore)) {
    text = std::regex_replace(text, ignore, "INSERT INTO");
    while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
      text.pop_back();
    text += " ON CONFLICT DO NOTHING";
  }
  return text;
}

std::string ServerText(const std::string& sql, std::vector<std::string>& names) {
  // The rewrites run regular expressions, and the same few texts (a view's select, a script's
  // statement) are prepared again by every list opened: each text's result is kept.
  struct Rewritten {
    std::string text;
    std::vector<std::string> names;
  };
  static std::mutex guard;
  static std::unordered_map<std::string, Rewritten> kept;
  constexpr std::size_t kMaxKept = 512;  // texts built with values in them would grow it forever
  std::lock_guard<std::mutex> lock(guard);
  if (auto it = kept.find(sql); it != kept.end()) {
    names = it->second.names;
    return it->second.text;
  }
  Rewritten r;
  r.text = NumberParameters(InServerDialect(sql), r.names);
  if (kept.size() >= kMaxKept) kept.clear();
  names = r.names;
  return kept.emplace(sql, std::move(r)).first->second.text;
}

}  // namespace rt::db
