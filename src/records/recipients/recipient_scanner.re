// The rules of the recipient scanner, for re2c. The longest match wins, and among equally long ones the earliest rule.
// Connectors write and read the same syntax, so it cannot change, however odd a corner of it looks.
#include "records/recipients/recipient_scanner.h"

#include <cstring>

namespace zrbond {

RecipientFlexLexer::RecipientFlexLexer(const char* text, std::string& output)
    : text_(text), size_(std::strlen(text)), start_(text), cursor_(text), output_(output) {}

void RecipientFlexLexer::StartScan() {
  start_ = cursor_;
  stopped_ = false;
  passed_.clear();
}

void RecipientFlexLexer::PassState(int state) {
  const auto position = static_cast<size_t>(cursor_ - text_);
  const auto index = static_cast<size_t>(state);
  if (index < failed_.size() && !failed_[index].empty() && failed_[index][position]) {
    stopped_ = true;
    return;
  }
  passed_.emplace_back(state, position);
}

void RecipientFlexLexer::Failed() {
  for (const auto& [state, position] : passed_) {
    const auto index = static_cast<size_t>(state);
    if (index >= failed_.size()) failed_.resize(index + 1);
    if (failed_[index].empty()) failed_[index].resize(size_ + 1);
    failed_[index][position] = true;
  }
  passed_.clear();
}

RecipientToken RecipientFlexLexer::Next() {
  using enum RecipientTokenKind;
  const char* marker = nullptr;
  uint8_t yych = 0;           // the machine's byte and rule, which storable state leaves to the caller
  unsigned yyaccept = 0;
  StartScan();

  // A rule that goes on with `continue` keeps its text, so that the next match extends it. Each pass is one scan.
  for (;; stopped_ = false, passed_.clear()) {
    /*!re2c
      re2c:api = custom;
      re2c:api:style = free-form;
      re2c:yyfill:enable = 1;
      re2c:define:YYLESSTHAN = "true";
      re2c:define:YYFILL = "PassState(state_);";
      re2c:define:YYSETSTATE = "state_ = @@;";
      re2c:define:YYGETSTATE = "-1";
      re2c:condenumprefix = "k";
      re2c:define:YYCTYPE = uint8_t;
      re2c:define:YYPEEK = "Peek()";
      re2c:define:YYSKIP = "++cursor_;";
      re2c:define:YYBACKUP = "marker = cursor_; Accepted();";
      re2c:define:YYRESTORE = "cursor_ = marker; Failed();";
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
}

}  // namespace zrbond
