// Cuts a recipient-list text into tokens. The rules are in recipient_scanner.re.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrbond {

enum class RecipientTokenKind {
  kAddress,  // a plain address between angle brackets
  kSmtp,
  kEx,
  kX400,
  kCcMail,
  kMs,
  kLNotes,
  kNgw,
  kComma,  // with the blanks around it
  kEnd,    // given again at every further request
  kBlank,
  kSpecial,  // ":", ";" or a lone backslash
  kAtom,
  kQuoted,      // with its quotes
  kQuotedPair,  // a backslash and the byte after it
  kType,        // the word before a colon
  kLiteral,     // with its square brackets
  kComment,     // with its parentheses
};

struct RecipientToken {
  RecipientTokenKind kind;
  std::string_view text;  // points into the scanned text
};

class RecipientFlexLexer {
 public:
  // Reads `text`, which it borrows, up to its NUL. Whatever no rule takes is appended to `output`.
  RecipientFlexLexer(const char* text, std::string& output);

  RecipientToken Next();

  // Whether the scan ended early. Finding the longest match can mean reading far ahead at every byte, so a text made to
  // provoke that is given up after many times the work that any real list takes.
  bool gave_up() const { return work_left_ < 0; }

 private:
  enum Condition { kInitial, kInComment, kInLiteral, kInAngle };

  std::string_view Matched() const { return {start_, cursor_}; }
  RecipientToken Token(RecipientTokenKind kind) const { return {kind, Matched()}; }

  const char* start_;
  const char* cursor_;
  Condition condition_ = kInitial;
  size_t comment_depth_ = 0;
  int64_t work_left_;
  std::string& output_;
};

}  // namespace zrbond
