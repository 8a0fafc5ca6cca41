// platform/expr/lexer.hpp: splits an expression text into tokens, each with its byte offset.
//
// The lexer knows no grammar: numbers, quoted texts ('..' or "..", a doubled quote inside is one
// quote), names (a dotted `table.column` is one name), operators and punctuation. A text it cannot
// split is refused as a whole with the offset of the fault; it never throws for bad input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt::expr {

enum class TokenKind {
  Number,   // digits with an optional fraction: 12, 3.25, .5
  Text,     // a quoted literal; `text` holds the value with the doubled quotes undone
  Name,     // column, function or keyword (and, or, not, like, true, false, for, all)
  Plus, Minus, Star, Slash,
  Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
  LeftParen, RightParen, Comma,
  End,
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;      // the number's digits, the text's value, or the name as written
  size_t position = 0;   // byte offset in the expression text
};

struct LexResult {
  std::vector<Token> tokens;  // always ends with an End token when ok
  std::string error;          // empty on success
  size_t position = 0;
  bool ok() const { return error.empty(); }
};

LexResult Tokenize(std::string_view text);

// A short form of the token for messages: "')'", "'and'", "end of text".
std::string Describe(const Token& token);

}  // namespace rt::expr
