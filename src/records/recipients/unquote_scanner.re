// The rules of the unquote scanner, for re2c. The longest match wins, and among equally long ones the earliest rule.
#include "records/recipients/unquote_scanner.h"

#include <cstdint>

namespace zrbond {

std::string UnquoteText(const std::string& text, std::string_view separator, bool drop_prefixes) {
  enum { kInitial, kInQuotes, kInParentheses, kInBrackets } condition = kInitial;
  size_t depth = 0;
  std::string plain;

  for (const char* cursor = text.c_str();;) {
    const char* const start = cursor;
    /*!re2c
      re2c:api = custom;
      re2c:api:style = free-form;
      re2c:yyfill:enable = 0;
      re2c:condenumprefix = "k";
      re2c:define:YYCTYPE = uint8_t;
      re2c:define:YYPEEK = "static_cast<uint8_t>(*cursor)";
      re2c:define:YYSKIP = "++cursor;";
      re2c:define:YYGETCONDITION = "condition";
      re2c:define:YYSETCONDITION = "condition = @@;";

      end  = "\x00";
      any  = [^\x00];
      word = [A-Za-z0-9]+;

      <Initial> word ":"                               { if (!drop_prefixes) plain.append(start, cursor); continue; }
      <Initial> word                                   { plain.append(start, cursor); continue; }
      <Initial> ","                                    { plain += separator; continue; }

      <Initial> ["]                                    => InQuotes { continue; }
      <InQuotes> ["]                                   => Initial { continue; }

      <Initial, InParentheses> "("                     => InParentheses { ++depth; plain += '('; continue; }
      <InParentheses> ")"                              { if (--depth == 0) condition = kInitial;
                                                         plain += ')'; continue; }

      <Initial> "["                                    => InBrackets { plain += '['; continue; }
      <InBrackets> "]"                                 => Initial { plain += ']'; continue; }

      <InQuotes, InParentheses, InBrackets> "\\" any?  { plain.append(start + 1, cursor); continue; }

      <*> end                                          { return plain; }
      <*> any                                          { plain += *start; continue; }
    */
  }
}

}  // namespace zrbond
