/*
 * Rewrites SQL Server statement forms for SQLite in two passes over one token list. Tokenize cuts
 * the text into blanks, comments, strings, quoted identifiers, words, numbers and one-character
 * punctuation, losing no byte. MarkCreateTable records collation clauses to insert before given
 * tokens. TranslateSql then copies the tokens, rewriting certain words. Tokens are views into the
 * input, so the input must outlive them. A TOP count is kept per parenthesis depth and written as
 * LIMIT when that depth closes, at a top-level ";", or at the end of the text.
 */
#include "platform/db/sql_translate.h"

#include <cctype>
#include <vector>

namespace pelmar::db {
namespace {

enum class Tok { Space, Comment, String, Ident, Word, Number, Punct };

struct Token {
  Tok kind;
  std::string_view text;
};

// Bytes from 0x80 up count as letters, so UTF-8 names stay one word, and "@p" and "#tmp" are words
// too. "$" is allowed only after the first character.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '@' || c == '#' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return IsWordStart(c) || std::isdigit(c) || c == '$'; }

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const size_t start = i;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    Tok kind;
    if (std::isspace(c)) {
      while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      kind = Tok::Space;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      kind = Tok::Comment;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      // An unclosed block comment runs to the end of the text.
      i = end == std::string_view::npos ? n : end + 2;
      kind = Tok::Comment;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      // For a quote character, a doubled closer stays inside: 'O''Brien' is one String token. "]]"
      // is not treated this way. An unclosed literal runs to the end of the text.
      const char close = c == '[' ? ']' : static_cast<char>(c);
      ++i;
      while (i < n) {
        if (s[i] == close) {
          // A doubled quote stays inside the literal.
          if (close != ']' && i + 1 < n && s[i + 1] == close) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      // Double-quoted, backquoted and bracketed names become Ident, so they never match a keyword.
      kind = c == '\'' ? Tok::String : Tok::Ident;
    } else if (IsWordStart(c)) {
      while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
      kind = Tok::Word;
    } else if (std::isdigit(c)) {
      while (i < n && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
      kind = Tok::Number;
    } else {
      // Every other character is a token of its own, so "<>" is two Punct tokens.
      ++i;
      kind = Tok::Punct;
    }
    out.push_back({kind, s.substr(start, i - start)});
  }
  return out;
}

// word must be given in upper case, since only the token is upper-cased: a token "select" matches
// "SELECT", but never matches "select".
bool Is(const Token& t, std::string_view word) {
  if (t.kind != Tok::Word || t.text.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(t.text[i])) != word[i]) return false;
  }
  return true;
}

bool IsPunct(const Token& t, char c) { return t.kind == Tok::Punct && t.text[0] == c; }

// Index of the next token that is neither blank nor comment, or tokens.size().
size_t NextSignificant(const std::vector<Token>& toks, size_t i) {
  while (i < toks.size() && (toks[i].kind == Tok::Space || toks[i].kind == Tok::Comment)) ++i;
  return i;
}

// Marks the column definitions of CREATE TABLE statements that need a case-insensitive collation:
// appends[k] receives text written before token k.
void MarkCreateTable(const std::vector<Token>& toks, std::vector<std::string>& appends) {
  for (size_t i = 0; i < toks.size(); ++i) {
    if (!Is(toks[i], "CREATE")) continue;
    size_t j = NextSignificant(toks, i + 1);
    if (j >= toks.size() || !Is(toks[j], "TABLE")) continue;
    // Find the opening parenthesis of the column list.
    size_t k = j + 1;
    while (k < toks.size() && !IsPunct(toks[k], '(') && !IsPunct(toks[k], ';')) ++k;
    if (k >= toks.size() || !IsPunct(toks[k], '(')) continue;
    // depth counts from the column list's own "(", so commas at depth 1 separate definitions,
    // while the comma in NUMERIC(10, 2) sits at depth 2 and does not split.
    int depth = 0;
    size_t defStart = k + 1;
    for (size_t m = k; m < toks.size(); ++m) {
      if (IsPunct(toks[m], '(')) {
        ++depth;
        continue;
      }
      const bool close = IsPunct(toks[m], ')');
      const bool comma = IsPunct(toks[m], ',');
      if (close) --depth;
      if ((comma && depth == 1) || (close && depth == 0)) {
        // One definition: tokens defStart .. m-1.
        size_t a = NextSignificant(toks, defStart);
        // Table constraints declare no column and are skipped.
        const bool isColumn = a < m && !(Is(toks[a], "CONSTRAINT") || Is(toks[a], "PRIMARY") ||
                                         Is(toks[a], "UNIQUE") || Is(toks[a], "CHECK") || Is(toks[a], "FOREIGN"));
        if (isColumn) {
          std::string typeName;
          bool collate = false;
          size_t b = NextSignificant(toks, a + 1);
          // A COLLATE anywhere in the definition leaves the definition as written.
          for (size_t t = b; t < m; ++t) {
            if (Is(toks[t], "COLLATE")) collate = true;
          }
          // The type is the run of plain words after the column name, up to a constraint keyword
          // or any non-word. "Name NVARCHAR(10) NOT NULL" stops at "(" and gives "NVARCHAR ";
          // "Name CHARACTER VARYING" gives "CHARACTER VARYING ".
          while (b < m && toks[b].kind == Tok::Word && !Is(toks[b], "NOT") && !Is(toks[b], "NULL") &&
                 !Is(toks[b], "PRIMARY") && !Is(toks[b], "DEFAULT") && !Is(toks[b], "COLLATE") &&
                 !Is(toks[b], "UNIQUE") && !Is(toks[b], "CHECK") && !Is(toks[b], "REFERENCES") &&
                 !Is(toks[b], "CONSTRAINT")) {
            typeName += std::string(toks[b].text) + " ";
            b = NextSignificant(toks, b + 1);
          }
          // The clause is placed before the "," or ")" that ends the definition: "Insured TEXT)"
          // becomes "Insured TEXT COLLATE NOCASE)".
          if (!collate && IsTextTypeName(typeName)) appends[m] += " COLLATE NOCASE";
        }
        defStart = m + 1;
        if (close) {
          // The outer scan resumes after the table's closing parenthesis.
          i = m;
          break;
        }
      }
    }
  }
}

}  // namespace

// This is a substring test after ASCII upper-casing, so VARCHAR, NCHAR, CHARACTER and NTEXT all
// count as text.
bool IsTextTypeName(std::string_view typeName) {
  std::string upper;
  for (char c : typeName) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("CHAR") != std::string::npos || upper.find("TEXT") != std::string::npos ||
         upper.find("CLOB") != std::string::npos;
}

std::string TranslateSql(std::string_view sql) {
  const std::vector<Token> toks = Tokenize(sql);
  // The extra slot holds text to be written after the last token.
  std::vector<std::string> appends(toks.size() + 1);
  MarkCreateTable(toks, appends);

  std::string out;
  out.reserve(sql.size() + 16);
  // Indexed by parenthesis depth; slot 0 belongs to the top level.
  std::vector<std::string> pendingLimit(1);
  size_t depth = 0;

  auto flush = [&](size_t d) {
    if (d < pendingLimit.size() && !pendingLimit[d].empty()) {
      out += " LIMIT " + pendingLimit[d];
      pendingLimit[d].clear();
    }
  };

  for (size_t i = 0; i < toks.size(); ++i) {
    out += appends[i];
    const Token& t = toks[i];
    if (t.kind == Tok::Punct) {
      const char c = t.text[0];
      if (c == '(') {
        ++depth;
        if (pendingLimit.size() <= depth) pendingLimit.resize(depth + 1);
        // A new parenthesis starts with no pending count at its depth.
        pendingLimit[depth].clear();
      } else if (c == ')') {
        flush(depth);
        // depth never drops below zero on an unmatched ")".
        if (depth > 0) --depth;
      } else if (c == ';' && depth == 0) {
        // A ";" inside parentheses writes no LIMIT.
        flush(0);
      }
      out += t.text;
      continue;
    }
    if (t.kind != Tok::Word) {
      out += t.text;
      continue;
    }
    if (Is(t, "SELECT")) {
      out += t.text;
      size_t j = NextSignificant(toks, i + 1);
      // Keep DISTINCT / ALL in place, then look for TOP.
      size_t k = j;
      if (k < toks.size() && (Is(toks[k], "DISTINCT") || Is(toks[k], "ALL"))) k = NextSignificant(toks, k + 1);
      if (k < toks.size() && Is(toks[k], "TOP")) {
        size_t v = NextSignificant(toks, k + 1);
        bool paren = false;
        if (v < toks.size() && IsPunct(toks[v], '(')) {
          paren = true;
          v = NextSignificant(toks, v + 1);
        }
        // Only a literal count is rewritten; any other form after TOP is copied as it stands.
        if (v < toks.size() && toks[v].kind == Tok::Number) {
          size_t after = v + 1;
          if (paren) {
            after = NextSignificant(toks, after);
            if (after >= toks.size() || !IsPunct(toks[after], ')')) {
              // Without the closing ")", TOP and the rest are copied unchanged, because SELECT was
              // already written.
              continue;
            }
            ++after;
          }
          // Copy what lies between SELECT and TOP (DISTINCT and blanks), then skip TOP n.
          for (size_t m = i + 1; m < k; ++m) out += toks[m].text;
          // Held at the current depth, so "(SELECT TOP 1 x FROM t)" gets its LIMIT just before its
          // ")".
          pendingLimit[depth] = std::string(toks[v].text);
          i = after - 1;
          // Drop the blank that followed "TOP n" so no double blank remains.
          if (after < toks.size() && toks[after].kind == Tok::Space) i = after;
        }
      }
      continue;
    }
    if (Is(t, "DELETE")) {
      out += t.text;
      size_t j = NextSignificant(toks, i + 1);
      if (j < toks.size() && IsPunct(toks[j], '*')) {
        size_t f = NextSignificant(toks, j + 1);
        if (f < toks.size() && Is(toks[f], "FROM")) {
          out += ' ';
          // Skips "*" and the blanks around it, writing one blank, so the next token copied is
          // FROM.
          i = f - 1;
        }
      }
      continue;
    }
    if (Is(t, "GETDATE")) {
      size_t j = NextSignificant(toks, i + 1);
      if (j < toks.size() && IsPunct(toks[j], '(')) {
        // Only the name changes; the "(" and the arguments are copied as they come.
        out += "pelmar_getdate";
        continue;
      }
    }
    if (Is(t, "DATEADD")) {
      size_t p = NextSignificant(toks, i + 1);
      if (p < toks.size() && IsPunct(toks[p], '(')) {
        size_t w = NextSignificant(toks, p + 1);
        if (w < toks.size() && toks[w].kind == Tok::Word) {
          // The "(" token is skipped here, so depth rises as it would have, and the later ")"
          // closes it. "DATEADD(day, 1, d)" becomes "pelmar_dateadd('day', 1, d)", and the copy
          // resumes at the comma.
          out += "pelmar_dateadd(";
          ++depth;
          if (pendingLimit.size() <= depth) pendingLimit.resize(depth + 1);
          pendingLimit[depth].clear();
          out.append("'").append(toks[w].text).append("'");
          i = w;
          continue;
        }
      }
    }
    // Only an N or n written directly against the string; "N 'x'", with a blank between, is kept
    // as it is.
    if ((t.text == "N" || t.text == "n") && i + 1 < toks.size() && toks[i + 1].kind == Tok::String) {
      continue;  // N'text': the text is Unicode anyway
    }
    out += t.text;
  }
  out += appends[toks.size()];
  // Writes a top-level LIMIT still pending when the text has no final ";".
  flush(0);
  return out;
}

}  // namespace pelmar::db
