// Cuts a recipient-list text into tokens. The rules are in recipient_scanner.re.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Finding the longest match can mean reading far ahead: in a long run of words and blanks, each word may start an
// address that only the end of the run completes or rules out. So the scanner remembers where its reading led nowhere:
// a scan that reads on past its last match and finds no other marks each state of the machine that it passed, at the
// position where it passed it. A later scan that comes to the same state at the same position would fail the same
// way, and stops there. Each state is then passed at most once at each position after a failure, and any text is
// scanned in time linear in its length.
class RecipientFlexLexer {
 public:
  // Reads `text`, which it borrows, up to its NUL. Whatever no rule takes is appended to `output`.
  RecipientFlexLexer(const char* text, std::string& output);

  RecipientToken Next();

 private:
  enum Condition { kInitial, kInComment, kInLiteral, kInAngle };

  std::string_view Matched() const { return {start_, cursor_}; }
  RecipientToken Token(RecipientTokenKind kind) const { return {kind, Matched()}; }

  // The steps of the remembering, as the machine takes them.
  void StartScan();
  void PassState(int state);  // the machine is in `state`, about to read the byte at the cursor
  void Accepted() { passed_.clear(); }
  void Failed();
  // A NUL once the scan is known to fail from here on: no rule goes on after a NUL.
  uint8_t Peek() const { return stopped_ ? 0 : static_cast<uint8_t>(*cursor_); }

  const char* text_;
  size_t size_;
  const char* start_;
  const char* cursor_;
  Condition condition_ = kInitial;
  size_t comment_depth_ = 0;
  std::string& output_;

  int state_ = -1;
  bool stopped_ = false;
  std::vector<std::pair<int, size_t>> passed_;  // the states since the last match, with their positions
  std::vector<std::vector<bool>> failed_;       // by state, then by position: passed on a scan that failed
};

}  // namespace zrbond
