// platform/expr/lexer.cpp: the tokenizer of expression texts.
//
// Blanks, tabs and line breaks separate tokens and are otherwise ignored. Names are ASCII letters,
// digits and '_' (not starting with a digit); a '.' between two name parts keeps them one name so
// `b_stock_sum.materiel_code` reaches the column resolver as written.
#include "platform/expr/lexer.hpp"

#include "platform/expr/utf8.hpp"

namespace rt::expr {
namespace {

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

LexResult Tokenize(std::string_view text) {
  LexResult result;
  size_t i = 0;
  const size_t n = text.size();
  auto fail = [&](std::string message, size_t at) {
    result.tokens.clear();
    result.error = std::move(message);
    result.position = at;
    return result;
  };
  auto push = [&](TokenKind kind, std::string s, size_t at) {
    result.tokens.push_back(Token{kind, std::move(s), at});
  };

  while (i < n) {
    const char c = text[i];
    const size_t start = i;
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(text[i + 1]))) {
      while (i < n && IsDigit(text[i])) ++i;
      if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) ++i;
      }
      push(TokenKind::Number, std::string(text.substr(start, i - start)), start);
      continue;
    }
    if (c == '\'' || c == '"') {
      // A quote inside the literal is written twice; anything else, line breaks included, is kept.
      std::string value;
      ++i;
      bool closed = false;
      while (i < n) {
        if (text[i] == c) {
          if (i + 1 < n && text[i + 1] == c) {
            value += c;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        value += text[i++];
      }
      if (!closed) return fail("unterminated text literal", start);
      push(TokenKind::Text, std::move(value), start);
      continue;
    }
    if (IsNameStart(c)) {
      while (i < n) {
        if (IsNamePart(text[i])) {
          ++i;
        } else if (text[i] == '.' && i + 1 < n && IsNameStart(text[i + 1])) {
          ++i;
        } else {
          break;
        }
      }
      push(TokenKind::Name, std::string(text.substr(start, i - start)), start);
      continue;
    }
    const char next = i + 1 < n ? text[i + 1] : '\0';
    switch (c) {
      case '+': push(TokenKind::Plus, "+", start); ++i; continue;
      case '-': push(TokenKind::Minus, "-", start); ++i; continue;
      case '*': push(TokenKind::Star, "*", start); ++i; continue;
      case '/': push(TokenKind::Slash, "/", start); ++i; continue;
      case '=': push(TokenKind::Equal, "=", start); ++i; continue;
      case '(': push(TokenKind::LeftParen, "(", start); ++i; continue;
      case ')': push(TokenKind::RightParen, ")", start); ++i; continue;
      case ',': push(TokenKind::Comma, ",", start); ++i; continue;
      case '<':
        if (next == '>') { push(TokenKind::NotEqual, "<>", start); i += 2; continue; }
        if (next == '=') { push(TokenKind::LessEqual, "<=", start); i += 2; continue; }
        push(TokenKind::Less, "<", start); ++i; continue;
      case '>':
        if (next == '=') { push(TokenKind::GreaterEqual, ">=", start); i += 2; continue; }
        push(TokenKind::Greater, ">", start); ++i; continue;
      default:
        break;
    }
    // A multi-byte character is named whole, not by its first byte.
    return fail("unexpected character '" + std::string(text.substr(start, utf8::CharLength(text, start))) + "'",
                start);
  }
  push(TokenKind::End, "", n);
  return result;
}

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End: return "end of text";
    case TokenKind::Text: return "text '" + token.text + "'";
    default: return "'" + token.text + "'";
  }
}

}  // namespace rt::expr
