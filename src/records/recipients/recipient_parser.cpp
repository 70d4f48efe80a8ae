#include "records/recipients/recipient_parser.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "records/recipients/recipient_scanner.h"
#include "records/recipients/unquote_scanner.h"

namespace zrbond {
namespace {

using enum RecipientTokenKind;

constexpr std::pair<RecipientTokenKind, std::string_view> kAddressSystems[] = {
    {kSmtp, "SMTP"}, {kEx, "EX"}, {kX400, "X400"}, {kCcMail, "CCMAIL"}, {kMs, "MS"}, {kLNotes, "LNOTES"}, {kNgw, "NGW"},
};

// Empty for a token that is no address of a known system.
std::string_view AddressSystemOf(RecipientTokenKind kind) {
  for (const auto& [token, system] : kAddressSystems) {
    if (token == kind) return system;
  }
  return {};
}

// The position of the parenthesis that closes the one at `open`.
size_t FindClosingParenthesis(std::string_view text, size_t open) {
  size_t depth = 0;
  for (size_t at = open; at < text.size(); ++at) {
    if (text[at] == '(') ++depth;
    if (text[at] == ')' && --depth == 0) return at;
  }
  return std::string_view::npos;
}

// In `ann@example.org (Ann)` the parentheses only set the name off. They may stand inside quotes.
void StripEnclosingParentheses(std::string& name) {
  size_t open = name.find_first_not_of(" \t");
  size_t close = name.find_last_not_of(" \t");
  if (open == close) return;
  if (name[open] == '"' && name[close] == '"') {
    ++open;
    --close;
  }
  if (name[open] != '(' || FindClosingParenthesis(name, open) != close) return;
  name.erase(close, 1).erase(open, 1);
}

class RecipientParser {
 public:
  RecipientParser(const char* text, std::string& diagnostics)
      : diagnostics_(diagnostics), scanner_(text, diagnostics), token_(scanner_.Next()) {}

  [[nodiscard]] Result ParseList(std::vector<CRecip>& recipients) {
    while (!At({kEnd})) {
      if (At({kComma})) {
        Take();
      } else if (ParseRecipient()) {
        recipients.push_back(TakeRecipient());
      }
    }
    return kOk;
  }

 private:
  bool At(std::initializer_list<RecipientTokenKind> kinds) const {
    return std::find(kinds.begin(), kinds.end(), token_.kind) != kinds.end();
  }
  bool AtSeparator() const { return At({kComma, kEnd}); }
  bool AtName() const { return At({kAtom, kQuoted, kQuotedPair, kBlank, kComment}); }
  bool AtBareAddress() const { return At({kAddress}) || !AddressSystemOf(token_.kind).empty(); }
  bool AtAddress() const { return At({kType}) || AtBareAddress(); }

  std::string_view Take() { return std::exchange(token_, scanner_.Next()).text; }

  // Reads up to the next separator. False when there was nothing but a blank.
  bool ParseRecipient() {
    if (AtName()) {
      ParseName();
      if (recipient_.display_name.empty() && AtSeparator()) return false;
      if (AtAddress()) ParseAddress();
    } else if (AtAddress() && ParseAddress() && AtName()) {
      ParseName();
      StripEnclosingParentheses(recipient_.display_name);
    }
    while (!AtSeparator()) AbsorbError();
    return true;
  }

  void ParseName() {
    if (At({kBlank})) {
      Take();
    } else {
      recipient_.display_name = Take();
    }
    while (AtName() || At({kSpecial, kLiteral})) recipient_.display_name += Take();
  }

  // False when a type is followed by no address. The token in its place is absorbed even if it is a comma.
  bool ParseAddress() {
    const std::string_view prefix = At({kType}) ? Take() : "";
    if (!AtBareAddress()) {
      AbsorbError();
      return false;
    }
    recipient_.address_type = prefix.empty() ? AddressSystemOf(token_.kind) : prefix;
    if (At({kNgw})) {
      SplitNgwAddress(Take());
    } else {
      recipient_.email_address = Take();
    }
    return true;
  }

  // One token of this system can hold both: `Ann Lee <ann.po.domain>`.
  void SplitNgwAddress(std::string_view text) {
    const size_t name_end = text.find(" <");
    if (name_end == std::string_view::npos) {
      recipient_.email_address = text;
      return;
    }
    recipient_.display_name = text.substr(0, name_end);
    const std::string_view rest = text.substr(name_end + 2);
    if (const size_t end = rest.find('>'); end != std::string_view::npos)
      recipient_.email_address = rest.substr(0, end);
  }

  void AbsorbError() {
    comment_ += token_.text;
    diagnostics_.append("\nPARSE ERROR: \"").append(token_.text).append("\"\n");
    Take();
  }

  CRecip TakeRecipient() {
    CRecip recipient = std::exchange(recipient_, {});
    const std::string comment = UnquoteText(std::exchange(comment_, {}));
    recipient.email_address = UnquoteText(recipient.email_address);
    recipient.display_name = UnquoteText(recipient.display_name) + (comment.empty() ? "" : "(" + comment + ")");
    return recipient;
  }

  std::string& diagnostics_;
  RecipientFlexLexer scanner_;
  RecipientToken token_;
  CRecip recipient_;     // still quoted
  std::string comment_;  // the tokens that did not fit the grammar
};

}  // namespace

Result ParseRecipientText(const char* text, std::vector<CRecip>* recipients, std::string* diagnostics) {
  return RecipientParser(text, *diagnostics).ParseList(*recipients);
}

}  // namespace zrbond
