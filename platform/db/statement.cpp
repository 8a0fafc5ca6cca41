// platform/db/statement.cpp: a SQL text's first keyword, past blanks and comments.
#include "platform/db/statement.hpp"

#include <cctype>

namespace rt::db {
namespace {

// Reads just enough SQL to classify a text and number its parameters, without a full parser.
// SkipBlanks serves both FirstKeyword and OnlyBlanks: it answers the index of the first character
// that is neither blank, ';' nor comment, or s.size() when nothing else is left. NumberParameters
// scans on its own, because it must copy comments rather than drop them.
std::size_t SkipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ';') {
      ++i;
    } else if (s.compare(i, 2, "--") == 0) {
      const std::size_t nl = s.find('\n', i);
      i = nl == std::string_view::npos ? s.size() : nl + 1;
    } else if (s.compare(i, 2, "/*") == 0) {
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 2;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

std::string FirstKeyword(std::string_view sql) {
  std::size_t i = SkipBlanks(sql, 0);
  std::string kw;
  // Stops at the first non-letter, so "(select 1)" gives an empty keyword.
  while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
    kw += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
  }
  return kw;
}

bool OnlyBlanks(std::string_view rest) { return SkipBlanks(rest, 0) == rest.size(); }

}  // namespace rt::db

namespace rt::db {

std::string NumberParameters(std::string_view sql, std::vector<std::string>& names) {
  names.clear();
  std::string out;
  out.reserve(sql.size() + 8);
  auto is_start = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto is_part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {  // a string or a quoted name, its doubled quotes included
      // A doubled quote is stepped over as a pair: in 'it''s' j goes from 3 to 5 and stops at 6.
      std::size_t j = i + 1;
      while (j < sql.size() && !(sql[j] == c && (j + 1 >= sql.size() || sql[j + 1] != c))) j += sql[j] == c ? 2 : 1;
      j = j < sql.size() ? j + 1 : j;
      out.append(sql.substr(i, j - i));
      i = j;
    } else if (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0) {
      const bool line = sql[i] == '-';
      std::size_t j = sql.find(line ? "\n" : "*/", i + 2);
      j = j == std::string_view::npos ? sql.size() : j + (line ? 1 : 2);
      out.append(sql.substr(i, j - i));
      i = j;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      // Both colons are consumed together; otherwise the second one in "a::text" would start a
      // parameter named text.
      out.append("::");
      i += 2;
    } else if (c == ':' && i + 1 < sql.size() && is_start(sql[i + 1]) && (i == 0 || !is_part(sql[i - 1]))) {
      std::size_t j = i + 1;
      while (j < sql.size() && is_part(sql[j])) ++j;
      const std::string name(sql.substr(i + 1, j - i - 1));
      std::size_t n = 0;
      while (n < names.size() && names[n] != name) ++n;
      // "a = :x or b = :y or c = :x" becomes $1, $2, $1, with names x and y.
      if (n == names.size()) names.push_back(name);
      out += "$" + std::to_string(n + 1);
      i = j;
    } else if (c == '?') {
      // The empty entry never matches a ":name", which has at least one character, so each '?'
      // keeps its own number.
      names.emplace_back();
      out += "$" + std::to_string(names.size());
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace rt::db
