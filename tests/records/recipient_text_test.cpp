#include <gtest/gtest.h>

#include <random>

#include "records/recipients/recipient_list.h"
#include "records/recipients/recipient_parser.h"
#include "records/recipients/recipient_quoting.h"
#include "records/recipients/unquote_scanner.h"

namespace zrbond {

void PrintTo(const CRecip& recipient, std::ostream* out) {
  *out << "{" << recipient.display_name << " | " << recipient.address_type << " | " << recipient.email_address << "}";
}

namespace {

struct Parsed {
  Result result;
  std::vector<CRecip> recipients;
  std::string diagnostics;
};

Parsed Parse(const std::string& text) {
  Parsed parsed;
  parsed.result = ParseRecipientText(text.c_str(), &parsed.recipients, &parsed.diagnostics);
  return parsed;
}

std::string Format(const std::vector<CRecip>& recipients, size_t limit = kNoFormatLimit) {
  CRecipList list;
  for (const CRecip& recipient : recipients) list.Append(recipient);
  std::string text;
  EXPECT_EQ(list.Format(&text, limit, kFormatForField), kOk);
  return text;
}

TEST(RecipientParser, KnowsEachAddressSystemByItsForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"SMTP", "ann.lee@example.org"}, {"SMTP", "team:ann@example.org,bob@example.org;"},
      {"CCMAIL", "#everyone"},         {"EX", "/o=Acme/ou=Sales/cn=Recipients/cn=ann"},
      {"MS", "net/office/ann"},        {"X400", "c=US;a=net;s=Lee;dda:id=7;"},
      {"LNOTES", "ann|sales"},         {"LNOTES", "CN=Ann Lee/OU=Sales/O=Acme@C=US"},
      {"LNOTES", "ann@acme@gateway"},  {"NGW", "ann.office.domain"},
      {"NGW", "ann lee.office"},       {"NGW", "gate:[dom.office].ann@example.org"},
  };
  for (const auto& [type, address] : cases) {
    const Parsed parsed = Parse(address);
    EXPECT_EQ(parsed.recipients, (std::vector<CRecip>{{"", type, address}}));
    EXPECT_EQ(parsed.diagnostics, "") << address;
  }
}

TEST(RecipientParser, ReadsNamesAddressesAndPrefixes) {
  const std::pair<const char*, std::vector<CRecip>> cases[] = {
      {"", {}},
      {" \t ", {}},
      {" , ,,", {}},
      {"Zoë Lee  <zoe@x.org>", {{"Zoë Lee", "SMTP", "zoe@x.org"}}},
      {R"(,"Lee, \"Ann\"" <a@x>,, b@x ,)", {{R"(Lee, "Ann")", "SMTP", "a@x"}, {"", "SMTP", "b@x"}}},
      {"Ann <FAX:555 0100>", {{"Ann", "FAX", "555 0100"}}},
      {"pager:a@x", {{"", "pager", "a@x"}}},
      {"X400:c=US;s=Lee;", {{"", "X400", "c=US;s=Lee;"}}},
      {"<ann|sales>", {{"", "", "ann|sales"}}},
      {"Ann Lee <ann.office.domain>", {{"Ann Lee", "NGW", "ann.office.domain"}}},
      {"a@x (Ann (at work))", {{"Ann (at work)", "SMTP", "a@x"}}},
      {"a@x \"(Ann)\"", {{"Ann", "SMTP", "a@x"}}},
      {"a@x (Ann) (Lee)", {{"(Ann) (Lee)", "SMTP", "a@x"}}},
      {"(only a comment)", {{"(only a comment)", "", ""}}},
      {"Ann; Bob", {{"Ann; Bob", "", ""}}},
  };
  for (const auto& [text, recipients] : cases) {
    const Parsed parsed = Parse(text);
    EXPECT_EQ(parsed.recipients, recipients) << text;
    EXPECT_EQ(parsed.diagnostics, "") << text;
  }
}

TEST(RecipientParser, AbsorbsErrorsAndDropsStrayBytes) {
  const struct {
    const char* text;
    std::vector<CRecip> recipients;
    const char* diagnostics;
  } cases[] = {
      {"Ann <a@x> (work), b@x", {{"Ann((work))", "SMTP", "a@x"}, {"", "SMTP", "b@x"}}, "\nPARSE ERROR: \"(work)\"\n"},
      {"<a@x> b@x", {{"(b@x)", "SMTP", "a@x"}}, "\nPARSE ERROR: \"b@x\"\n"},
      {"FAX:", {{}}, "\nPARSE ERROR: \"\"\n"},
      {"FAX:,Bob", {{"(,Bob)", "", ""}}, "\nPARSE ERROR: \",\"\n\nPARSE ERROR: \"Bob\"\n"},
      {"<one  two>", {{"(two)", "", "one"}}, "  \nPARSE ERROR: \"two\"\n"},
      {"a@[10.0.0.1]", {{"a[10.0.0.1]", "", ""}}, "@"},
      {R"(Ann (lost\kept))", {{"Ann kept)", "", ""}}, R"((lost\)"},
  };
  for (const auto& test : cases) {
    const Parsed parsed = Parse(test.text);
    EXPECT_EQ(parsed.result, kOk) << test.text;
    EXPECT_EQ(parsed.recipients, test.recipients) << test.text;
    EXPECT_EQ(parsed.diagnostics, test.diagnostics) << test.text;
  }
}

TEST(RecipientParser, ReadsLongListsAndDropsARunOfStops) {
  std::string long_list;
  for (int i = 0; i < 50'000; ++i) long_list += "Ann Lee <ann" + std::to_string(i) + "@example.org>, ";
  CRecipList list;
  ASSERT_EQ(list.Parse(long_list), kOk);
  EXPECT_EQ(list.items().size(), 50'000U);

  // No rule takes a lone full stop, however many follow it.
  const Parsed stops = Parse(std::string(1'000'000, '.'));
  EXPECT_EQ(stops.result, kOk);
  EXPECT_EQ(stops.recipients, std::vector<CRecip>{});
  EXPECT_EQ(stops.diagnostics, std::string(1'000'000, '.'));
}

// Each word of such a run may start an address that only the end of the run completes or rules out.
TEST(RecipientParser, ReadsAnyRunOfWordsAndBlanksToItsEnd) {
  const auto run = [](std::string_view words, size_t size) {
    std::string text;
    while (text.size() < size) text.append(text.empty() ? "" : " ").append(words);
    return text;
  };
  const std::string plain[] = {run("a", 5'600), run("ab", 7'200), run("Ann Lee", 9'300), run("Ann Lee", 1'000'000)};
  for (const std::string& text : plain) {
    const Parsed parsed = Parse(text);
    ASSERT_EQ(parsed.result, kOk) << text.size();
    EXPECT_EQ(parsed.recipients, (std::vector<CRecip>{{text, "", ""}})) << text.size();
    EXPECT_EQ(parsed.diagnostics, "") << text.size();
  }

  const std::string words = run("Ann Lee", 1'000'000);
  const struct {
    std::string text;
    std::vector<CRecip> recipients;
    std::string diagnostics;
  } ends[] = {
      // The whole run is the user of a GroupWise address.
      {words + ".office", {{"", "NGW", words + ".office"}}, ""},
      // The run names the GroupWise address in angle brackets.
      {words + " <ann.po.domain>", {{words, "NGW", "ann.po.domain"}}, ""},
      // A stop that no word follows belongs to no token.
      {words + ".!", {{words + "!", "", ""}}, "."},
      {words + ", b@x", {{words, "", ""}, {"", "SMTP", "b@x"}}, ""},
  };
  for (const auto& test : ends) {
    const Parsed parsed = Parse(test.text);
    ASSERT_EQ(parsed.result, kOk);
    EXPECT_EQ(parsed.recipients, test.recipients) << test.text.substr(test.text.size() - 20);
    EXPECT_EQ(parsed.diagnostics, test.diagnostics);
  }
}

TEST(UnquoteText, KeepsParenthesesAndReplacesOnlyBareCommas) {
  EXPECT_EQ(UnquoteText(R"x("a\"b" (c\)d,) [e\]] \f "open)x"), R"(a"b (c)d,) [e]] \f open)");
  EXPECT_EQ(UnquoteText(R"(FAX:1,"2,SMTP:3")", "; ", true), "1; 2,SMTP:3");
  EXPECT_EQ(UnquoteText("FAX:1"), "FAX:1");
}

TEST(RecipientFormat, QuotesEachAddressTypeByItsOwnRules) {
  const struct {
    const char *type, *address, *written;
  } cases[] = {
      {"SMTP", "ann@mail.example.org", "ann@mail.example.org"},
      {"smtp", " ann.lee@x ", R"( "ann.lee"@x )"},
      {"SMTP", "no domain", R"("no domain")"},
      {"SMTP", R"(DOM\user@x)", R"("DOM\\user"@x)"},
      {"SMTP", R"("ann lee"@x)", R"("\"ann lee\""@x)"},
      {"SMTP", R"(a.b"c")", R"("a.b"\"c\""")"},
      {"SMTP", R"(a.b@"c")", R"("a.b"@"\"c\"")"},
      {"SMTP", "my team:a.b@x, c@x; ", R"("my team":"a.b"@x, c@x;)"},
      {"CCMAIL", "#all of us", "#all of us"},
      {"CCMAIL", "Lee, Ann at Head Office", R"("Lee, Ann" at "Head Office")"},
      {"EX", "/o=Acme Inc/cn=a@b/cn=ann", R"(/o="Acme Inc"/cn="a@b"/cn=ann)"},
      {"MS", "net/head office/ann", R"(net/"head office"/ann)"},
      {"X400", "c=US;s=Van Lee;", R"(c=US;s="Van Lee";)"},
      {"LNOTES", "CN=Ann Lee/O=Acme@Head Office", R"(CN="Ann Lee"/O=Acme@"Head Office")"},
      {"LNOTES", "CN=Ann Lee/no key@acme", R"(CN="Ann Lee"/no key@acme)"},
      {"LNOTES", "Ann Lee|Sales@acme", R"("Ann Lee"|Sales@acme)"},
      {"LNOTES", "a.b@x.org@gate way", R"("a.b"@x.org@"gate way")"},
      {"NGW", "ann lee.office.domain", "ann lee.office.domain"},
      {"NGW", "ann.lee@x", R"("ann.lee"@x)"},
      {"NGW", "gate:[dom.office].ann@x", "gate:[dom.office].ann@x"},
      {"FAX", "+1 555 0100", R"("+1 555 0100")"},
      {"", R"(DOM\user)", R"("DOM\\user")"},
  };
  for (const auto& test : cases) EXPECT_EQ(NormalizeRecipientAddress(test.type, test.address), test.written);
}

TEST(RecipientFormat, WritesOnlyWhatAReaderNeeds) {
  const std::pair<CRecip, const char*> cases[] = {
      {{"Lee, Ann", "SMTP", "a@x"}, R"("Lee, Ann" <a@x>)"},
      {{"Ann\t(work)", "FAX", "555"}, "Ann\t(work) <FAX:555>"},
      {{"", "X400", "c=US;"}, "X400:c=US;"},
      {{"Ann", "EX", "/o=a/cn=b"}, "Ann"},
      {{"A@X", "SMTP", "a@x"}, "a@x"},
      {{"'a@x'", "SMTP", "a@x"}, "a@x"},
  };
  for (const auto& [recipient, text] : cases) EXPECT_EQ(Format({recipient}), text);

  std::string text;
  EXPECT_EQ(CRecipList::FormatRecipient({.address_type = "SMTP"}, &text, kFormatForField), E_UNEXPECTED);
}

TEST(RecipientFormat, LimitLeavesOutWholeRecipients) {
  const std::vector<CRecip> recipients = {{"", "SMTP", "a@x"}, {"", "SMTP", "b@x"}, {"", "SMTP", "c@x"}};
  EXPECT_EQ(Format(recipients, 12), "a@x, b@x");
  EXPECT_EQ(Format(recipients, 2), "a@");
}

TEST(RecipientFormat, NoNameChangesTheListItIsWrittenInto) {
  constexpr std::string_view kAlphabet = "a ,\"\\()<>@:;.[\r\xC3";
  std::mt19937 random(1);
  for (int round = 0; round < 5000; ++round) {
    std::string name;
    for (auto length = 1 + random() % 8; length > 0; --length) name += kAlphabet[random() % kAlphabet.size()];
    if (name.find_first_not_of(" \r") != 0 || name.find_last_not_of(" \r") != name.size() - 1) continue;

    const std::vector<CRecip> recipients = {{name, "SMTP", "first.one@x"}, {"Lee, Ann", "SMTP", "second@x"}};
    ASSERT_EQ(Parse(Format(recipients)).recipients, recipients) << name;
  }
}

}  // namespace
}  // namespace zrbond
