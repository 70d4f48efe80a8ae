// The rules of the recipient scanner, for re2c. The longest match wins, and among equally long ones the earliest rule.
// Connectors write and read the same syntax, so it cannot change, however odd a corner of it looks.
#include "records/recipients/recipient_scanner.h"

#include <cstring>

namespace zrbond {
namespace {

// In bytes looked at.
constexpr int64_t kWorkForAnyText = int64_t{1} << 24;
constexpr int64_t kWorkPerByte = 64;

}  // namespace

RecipientFlexLexer::RecipientFlexLexer(const char* text, std::string& output)
    : start_(text),
      cursor_(text),
      work_left_(kWorkForAnyText + kWorkPerByte * static_cast<int64_t>(std::strlen(text))),
      output_(output) {}

RecipientToken RecipientFlexLexer::Next() {
  using enum RecipientTokenKind;
  const char* marker = nullptr;
  start_ = cursor_;

  // A rule that goes on with `continue` keeps its text, so that the next match extends it.
  while (!gave_up()) {
    /*!re2c
      re2c:api = custom;
      re2c:api:style = free-form;
      re2c:yyfill:enable = 0;
      re2c:condenumprefix = "k";
      re2c:define:YYCTYPE = uint8_t;
      re2c:define:YYPEEK = "static_cast<uint8_t>(*cursor_)";
      re2c:define:YYSKIP = "++cursor_; --work_left_;";
      re2c:define:YYBACKUP = "marker = cursor_;";
      re2c:define:YYRESTORE = "cursor_ = marker;";
      re2c:define:YYGETCONDITION = "condition_";
      re2c:define:YYSETCONDITION = "condition_ = @@;";

      end      = "\x00";
      blank    = [ \t] | "\r\n" [ \t];
      atom     = [A-Za-z0-9!#$%&'*+?^_{|}~`\x80-\xFF-];
      dot_atom = atom | ".";
      pair     = "\\" [\x01-\x7F];
      quoted   = ["] ([^\x00\r"\\] | pair)+ ["];
      value    = (dot_atom | quoted)+;
      local    = dot_atom+ | quoted;
      piece    = dot_atom+ | pair | quoted;

      x400_key = [acdginopstuxy1-4.-];
      x400     = (x400_key{1,5} "=" value ";")+ ("dda:" atom+ "=" value ";")*;

      o  = "O" | "o";
      ou = "OU" | "ou";
      cn = "CN" | "cn";
      c  = "C" | "c";
      directory_path = "/" o "=" value ("/" ou "=" value)? ("/" cn "=" value)+;
      canonical_name = cn "=" local (" " local)? "/" (ou "=" local "/")* o "=" local ([@/] c "=" (local "@")* local)?;

      ngw      = [A-Za-z0-9_-];
      ngw_user = (ngw | " "){2,} | quoted;
      ngw_path = ngw_user "." ngw{2,} ("." ngw+)+;
      ngw_name = (ngw | " ") ngw* " " (" " | ngw+ " ")*;

      <Initial> blank* "<" blank*                               => InAngle { start_ = cursor_; continue; }
      <InAngle> blank* ">" blank*                               => Initial { start_ = cursor_; continue; }
      <InAngle> piece ([ \t] piece)*                            { return Token(kAddress); }

      <Initial, InAngle> "X400:" x400                           { cursor_ = start_ + std::strlen("X400:");
                                                                  return {kType, "X400"}; }
      <Initial, InAngle> atom+ ":"                              { return {kType, {start_, cursor_ - 1}}; }
      <Initial, InAngle> local "@" dot_atom+                    { return Token(kSmtp); }
      <Initial, InAngle> local ":" [^\x00:;]* ";"               { return Token(kSmtp); }
      <Initial, InAngle> "#" local                              { return Token(kCcMail); }
      <Initial, InAngle> directory_path                         { return Token(kEx); }
      <Initial, InAngle> local "/" local "/" local              { return Token(kMs); }
      <Initial, InAngle> x400                                   { return Token(kX400); }
      <Initial, InAngle> local ("|" local)+ ("@" local)*        { return Token(kLNotes); }
      <Initial, InAngle> canonical_name                         { return Token(kLNotes); }
      <Initial, InAngle> local "@" dot_atom+ ("@" local)+       { return Token(kLNotes); }
      <Initial, InAngle> ngw_path                               { return Token(kNgw); }
      <Initial, InAngle> ngw_name "<" ngw_path ">"              { return Token(kNgw); }
      <Initial, InAngle> ngw_user "." ngw+                      { return Token(kNgw); }
      <Initial, InAngle> ngw+ ":[" ngw+ "." ngw+ "]." ngw+ "@" dot_atom+  { return Token(kNgw); }

      <Initial> atom+                                           { return Token(kAtom); }
      <Initial> quoted                                          { return Token(kQuoted); }
      <Initial> pair                                            { return Token(kQuotedPair); }
      <Initial> blank+                                          { return Token(kBlank); }
      <Initial> [:;\\]                                          { return Token(kSpecial); }

      <Initial, InComment> "("                                  => InComment { ++comment_depth_; continue; }
      <InComment> [^\x00()\\\r]+                                { continue; }
      <InComment> ")"                                           { if (--comment_depth_ > 0) continue;
                                                                  condition_ = kInitial;
                                                                  return Token(kComment); }

      <Initial> "["                                             => InLiteral { continue; }
      <InLiteral> [^\x00[\]\\\r]+                               { continue; }
      <InLiteral> "]"                                           => Initial { return Token(kLiteral); }

      <Initial> blank* "," blank*                               { return Token(kComma); }

      <*> end                                                   { --cursor_; return {kEnd, ""}; }
      <*> *                                                     { output_ += Matched(); start_ = cursor_; continue; }
    */
  }
  return {kEnd, ""};
}

}  // namespace zrbond
