// platform/db/statement.cpp: a SQL text's first keyword, past blanks and comments.
#include "platform/db/statement.hpp"

#include <cctype>

namespace rt::db {
namespace {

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
  while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
    kw += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
  }
  return kw;
}

bool OnlyBlanks(std::string_view rest) { return SkipBlanks(rest, 0) == rest.size(); }

}  // namespace rt::db
