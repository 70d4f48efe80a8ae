#include "records/recipients/recipient_quoting.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/text.h"

namespace zrbond {
namespace {

using Text = std::string_view;
constexpr size_t kNone = Text::npos;

// The bytes that call for quotes: the control bytes and most punctuation, adjusted for each use.
struct Specials {
  Text without = "";
  Text with = "";

  bool Has(char byte) const {
    constexpr Text kPunctuation = " \"\\`!#$%&'()*+,./:;<=>?[]^{|}~\x7F";
    if (without.find(byte) != kNone) return false;
    return static_cast<uint8_t>(byte) < ' ' || kPunctuation.find(byte) != kNone || with.find(byte) != kNone;
  }
  size_t FindIn(Text text) const {
    const auto found = std::find_if(text.begin(), text.end(), [this](char byte) { return Has(byte); });
    return found == text.end() ? kNone : found - text.begin();
  }
  bool AnyIn(Text text) const { return FindIn(text) != kNone; }
};

constexpr Specials kAddressSpecials;
constexpr Specials kNameSpecials{.without = "\t ()", .with = "@"};

// A text in three parts: the blanks at either end, and what lies between them.
struct Trimmed {
  explicit Trimmed(Text text) {
    constexpr Text kBlanks = " \t\r\n";
    const size_t first = std::min(text.find_first_not_of(kBlanks), text.size());
    const size_t end = first == text.size() ? first : text.find_last_not_of(kBlanks) + 1;
    lead = text.substr(0, first);
    core = text.substr(first, end - first);
    trail = text.substr(end);
  }

  std::string Around(Text new_core) const { return std::string(lead).append(new_core).append(trail); }

  Text lead;
  Text core;
  Text trail;
};

// A carriage return is escaped too, or it would end the quoted string and turn the rest into other recipients.
void AppendEscaped(std::string& out, char byte) {
  if (byte == '"' || byte == '\\' || byte == '\r') out += '\\';
  out += byte;
}

std::string Quoted(Text text) {
  std::string quoted = "\"";
  for (const char byte : text) AppendEscaped(quoted, byte);
  return quoted + '"';
}

std::string QuotedIfNeeded(Text text, Specials specials = kAddressSpecials) {
  return specials.AnyIn(text) ? Quoted(text) : std::string(text);
}

bool ParenthesesBalance(Text text) {
  int64_t depth = 0;
  for (const char byte : text) {
    if (byte == '(') ++depth;
    if (byte == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

// Applies `quote` to each piece between the separators, which stay.
template <typename Quote>
std::string QuotePieces(Text text, Text separators, Quote quote) {
  std::string out;
  for (size_t end; (end = text.find_first_of(separators)) != kNone; text.remove_prefix(end + 1)) {
    out += quote(text.substr(0, end)) + text[end];
  }
  return out + quote(text);
}

// Addresses of the form user@domain.

// How much of an address that has quotes of its own gets a further pair around it: all, the local part, or nothing.
size_t LengthToWrap(Text core, Specials specials) {
  if (std::count(core.begin(), core.end(), '"') % 2 != 0) return core.size();
  const size_t at_sign = core.find('@');
  for (size_t start = 0, open; (open = core.find('"', start)) != kNone; start = core.find('"', open + 1) + 1) {
    const size_t special = specials.FindIn(core.substr(start, open - start));
    if (special == kNone) continue;
    if (at_sign == kNone) return core.size();
    if (at_sign < open && at_sign >= (start == 0 ? special : start)) return at_sign;
  }
  return 0;
}

// Each quoted run becomes a quoted string that holds the run with its quotes.
std::string RequoteRuns(Text core, Specials specials) {
  const size_t wrapped = LengthToWrap(core, specials);
  std::string out = wrapped > 0 ? "\"" : "";
  bool in_run = false;
  for (size_t at = 0; at < core.size(); ++at) {
    if (core[at] == '"') {
      in_run = !in_run;
      out += in_run ? R"("\")" : R"(\"")";
    } else if (in_run || at < wrapped) {
      AppendEscaped(out, core[at]);
    } else {
      out += core[at];
    }
    if (at + 1 == wrapped) out += '"';
  }
  return out;
}

struct MailboxSpecials {
  Specials before_quotes;
  Specials local_part;
  Specials without_domain;
};

std::string QuoteMailbox(Text address, const MailboxSpecials& specials) {
  const Trimmed parts(address);
  if (parts.core.find('"') != kNone) return parts.Around(RequoteRuns(parts.core, specials.before_quotes));

  const Text rest = address.substr(parts.lead.size());
  const size_t at_sign = rest.find('@');
  if (at_sign == kNone) return std::string(parts.lead) + QuotedIfNeeded(rest, specials.without_domain);
  return std::string(parts.lead) + QuotedIfNeeded(rest.substr(0, at_sign), specials.local_part).append(rest, at_sign);
}

std::string QuoteSmtp(Text address) {
  if (!Trimmed(address).core.ends_with(';')) return QuoteMailbox(address, {});
  // A group: `name: member, member;`
  const size_t colon = address.find(':');
  if (colon == kNone) return Quoted(address);
  const Text members = address.substr(colon + 1, address.rfind(';') - colon);
  return QuoteSmtp(address.substr(0, colon)) + ':' + QuotePieces(members, ",;", QuoteSmtp);
}

std::string QuoteNgw(Text address) {
  constexpr Specials kBeforeQuotes{.without = " \"/:[]"};
  constexpr Specials kInRoute{.without = " .:[]"};
  const bool routed = address.find_first_of(":[") != kNone;
  return QuoteMailbox(address, routed ? MailboxSpecials{kBeforeQuotes, kInRoute, kInRoute}
                                      : MailboxSpecials{kBeforeQuotes, kAddressSpecials, {.without = " ."}});
}

// Addresses made of components.

// Quotes the value of each component of `key=value<separator>...`, or each whole component when they have no keys.
std::string QuoteComponents(Text address, Text separator, bool keyed) {
  const Trimmed parts(address);
  const Specials specials{.without = separator, .with = "@"};
  std::string out;
  for (Text rest = parts.core; !rest.empty();) {
    const size_t equals = keyed ? rest.find('=') : kNone;
    keyed = equals != kNone;
    const size_t value = keyed ? equals + 1 : 0;
    const size_t end = std::min(rest.find(separator, value), rest.size());
    out.append(rest, 0, value).append(QuotedIfNeeded(rest.substr(value, end - value), specials)).append(rest, end, 1);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return parts.Around(out);
}

std::string QuoteEx(Text address) { return QuoteComponents(address, "/", true); }
std::string QuoteMs(Text address) { return QuoteComponents(address, "/", false); }
std::string QuoteX400(Text address) { return QuoteComponents(address, ";", true); }

// `CN=value/O=value`. From a component without its "=" on, the text stays as it is.
std::string QuoteCanonicalName(Text name) {
  std::string out;
  for (size_t equals; (equals = name.find('=')) != kNone;) {
    const size_t end = std::min(name.find('/', equals), name.size());
    out.append(name, 0, equals + 1).append(QuoteSmtp(name.substr(equals + 1, end - equals - 1)));
    name.remove_prefix(end);
  }
  return out.append(name);
}

// A name, and then the domains of its route, each after an at-sign.
std::string QuoteLNotes(Text address) {
  const Trimmed parts(address);
  const Text core = parts.core;
  size_t route = std::min(core.find('@'), core.size());
  std::string name;
  if (core.starts_with("CN=")) {
    name = QuoteCanonicalName(core.substr(0, route));
  } else if (core.find('|') < route) {
    name = QuotePieces(core.substr(0, route), "|", QuoteSmtp);
  } else {
    route = core.find('@', route + 1);
    if (route == kNone) return QuoteSmtp(address);
    name = QuoteSmtp(core.substr(0, route));
  }
  return parts.Around(name + QuotePieces(core.substr(route), "@", QuoteSmtp));
}

// `#name`, or `name at post office`.
std::string QuoteCcMail(Text address) {
  constexpr Text kAt = " at ";
  const Trimmed parts(address);
  if (parts.core.starts_with('#')) return std::string(address);
  const Text rest = address.substr(parts.lead.size());
  const size_t at = rest.find(kAt);
  std::string name = std::string(parts.lead) + QuotedIfNeeded(rest.substr(0, at));
  if (at == kNone) return name;
  const Trimmed office(rest.substr(at + kAt.size()));
  return name + std::string(kAt) + office.Around(QuotedIfNeeded(office.core));
}

// Every other type is quoted as a whole.
constexpr std::pair<Text, std::string (*)(Text)> kQuotingByType[] = {
    {"SMTP", QuoteSmtp}, {"CCMAIL", QuoteCcMail}, {"EX", QuoteEx},   {"MS", QuoteMs},
    {"X400", QuoteX400}, {"LNOTES", QuoteLNotes}, {"NGW", QuoteNgw},
};

}  // namespace

std::string QuoteRecipientText(std::string_view name) {
  const Trimmed parts(name);
  const bool needs_quotes = kNameSpecials.AnyIn(parts.core) || !ParenthesesBalance(parts.core);
  return needs_quotes ? parts.Around(Quoted(parts.core)) : std::string(name);
}

std::string NormalizeRecipientAddress(std::string_view type, std::string_view address) {
  const Trimmed parts(address);
  if (parts.core.empty()) return std::string(address);
  for (const auto& [name, quote] : kQuotingByType) {
    if (platform::EqualsIgnoreCase(type, name)) return quote(address);
  }
  return parts.Around(QuotedIfNeeded(parts.core));
}

}  // namespace zrbond
