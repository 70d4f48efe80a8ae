#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text.h"
#include "records/recipients/recipient.h"
#include "records/recipients/recipient_list.h"
#include "records/recipients/recipient_parser.h"
#include "records/record_field.h"
#include "support/record_helpers.h"
#include "zrbond/recipients.h"

namespace zrbond::test {
namespace {

constexpr uint32_t kRecipientsAttribute = 0x1000;

RefPtr<CRecordFieldImpl> RecipientsField(const std::optional<std::u16string>& text) {
  auto field = MakeRef<CRecordFieldImpl>(
      DefinitionsOf<LegacyFieldDefinition>({{"To", "To", 1, 'A', 0, kRecipientsAttribute}}).front());
  if (text) {
    EXPECT_EQ(field->SetText(text->c_str()), kOk);
  }
  return field;
}

Owned<IRecipients> ViewOf(CRecordFieldImpl& field) {
  IRecipients* view = nullptr;
  EXPECT_EQ(field.GetObject(kFieldViewRecipients, reinterpret_cast<void**>(&view)), kOk);
  return Owned<IRecipients>(view);
}

struct Address {
  std::u16string text;
  int32_t type;
  bool operator==(const Address&) const = default;
};

struct Seen {
  std::u16string name;
  std::vector<Address> addresses;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << platform::Utf16ToUtf8(seen.name);
  for (const Address& address : seen.addresses)
    *out << " <" << platform::Utf16ToUtf8(address.text) << ":" << address.type << ">";
}

std::vector<Seen> Read(IRecipients& view) {
  int32_t count = -1;
  EXPECT_EQ(view.GetCount(&count), kOk);
  std::vector<Seen> seen;
  for (int32_t i = 0; i < count; ++i) {
    const Owned<IRecipient> recipient = GotItem<IRecipient>(view, i);
    Seen one{.name = GotText(*recipient, &IRecipient::GetName)};
    for (int32_t a = 0, addresses = Got(*recipient, &IRecipient::GetAddressCount); a < addresses; ++a) {
      Char buffer[2000] = {};
      int32_t length = std::size(buffer);
      int32_t type = -1;
      EXPECT_EQ(recipient->GetAddress(a, buffer, &length, &type), kOk);
      one.addresses.push_back({buffer, type});
    }
    seen.push_back(one);
  }
  return seen;
}

void Add(IRecipients& view, const std::u16string& name, const std::u16string& address, int32_t type) {
  int32_t index = -1;
  Owned<IRecipient> recipient;
  ASSERT_EQ(view.AddNew(&index, Out(recipient)), kOk);
  if (!name.empty()) {
    ASSERT_EQ(recipient->SetName(name.c_str()), kOk);
  }
  if (!address.empty()) {
    ASSERT_EQ(recipient->AddAddress(address.c_str(), type), kOk);
  }
}

TEST(RecipientsView, ReadingLeavesTheFieldsTextAsItWas) {
  // Each would be written otherwise: re-spaced, a named EX recipient without its address, a dotted local part quoted,
  // an error absorbed into a name, a second address dropped.
  const std::u16string texts[] = {
      u"Ann   <ann@x.org>,,  bob@x.org ,",
      u"Ann Lee <EX:/o=Acme/cn=ann>",
      u"ann.lee@x.org",
      u"Ann <a@x> (work)",
      u"Zoë <FAX:555>, SMTP:",
      u"",
  };
  for (const std::u16string& text : texts) {
    const auto field = RecipientsField(text);
    {
      const Owned<IRecipients> view = ViewOf(*field);
      Read(*view);
      Owned<IRecipient> first;
      if (view->GetItem(0, Out(first)) == kOk) {
        Char name[100];
        int32_t length = std::size(name);
        EXPECT_EQ(first->GetName(name, &length), kOk);
      }
    }
    EXPECT_EQ(FieldText(*field), text);
  }
}

TEST(RecipientsView, ParsesOnFirstUseAndKnowsTypesByName) {
  const auto field = RecipientsField(u"ann@x.org, Bob <FAX:555>, Carol, <one.two@x> Dan");
  const Owned<IRecipients> view = ViewOf(*field);
  Owned<IRecipient> first;
  ASSERT_EQ(view->GetItem(0, Out(first)), kOk);
  EXPECT_EQ(Read(*view), (std::vector<Seen>{
                             {u"", {{u"ann@x.org", 14}}},
                             {u"Bob", {{u"555", 4}}},
                             {u"", {{u"Carol", kAddressTypeUnknown}}},
                             {u"Dan", {{u"one.two@x", 14}}},
                         }));
  Owned<IRecipient> none;
  EXPECT_EQ(view->GetItem(4, Out(none)), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(view->GetItem(-1, Out(none)), SE_E_INDEX_OUT_OF_RANGE);
}

TEST(RecipientsView, AwkwardNamesAndAddressesComeBackAsTheyWere) {
  const std::vector<Seen> written = {
      {u"Lee, Ann", {{u"ann@x.org", 14}}},
      {u"say \"hi\", then go", {{u"b@x.org", 14}}},
      {u"back\\slash \\\" quote", {{u"c@x.org", 14}}},
      {u"open ( paren, more", {{u"d@x.org", 14}}},
      {u"close ) paren", {{u"e@x.org", 14}}},
      {u"(all in parens)", {{u"f@x.org", 14}}},
      {u"angle <brackets> @ at", {{u"g@x.org", 14}}},
      {u"Zoë Ünal", {{u"h@x.org", 14}}},
      {u"Domain user", {{u"DOM\\user@x.org", 14}}},
      {u"Fax", {{u"+1 555 0100", 4}}},
  };
  const auto field = RecipientsField(u"");
  {
    const Owned<IRecipients> view = ViewOf(*field);
    for (const Seen& recipient : written) {
      Add(*view, recipient.name, recipient.addresses[0].text, recipient.addresses[0].type);
    }
  }
  EXPECT_EQ(Read(*ViewOf(*field)), written) << platform::Utf16ToUtf8(*FieldText(*field));
}

TEST(RecipientsView, RandomNamesAddOrDropNoRecipient) {
  constexpr std::u16string_view kAlphabet = u"a ,\"\\()<>@:;.[]|/#=\t\r\nü";
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::u16string name;
    for (auto length = 1 + random() % 10; length > 0; --length) name += kAlphabet[random() % kAlphabet.size()];
    // Blanks at either end of a name are not kept.
    if (name.find_first_not_of(u" \t\r\n") != 0 || name.find_last_not_of(u" \t\r\n") != name.size() - 1) continue;

    const auto field = RecipientsField(u"");
    {
      const Owned<IRecipients> view = ViewOf(*field);
      Add(*view, name, u"first@x.org", 14);
      Add(*view, u"Next", u"second@x.org", 14);
    }
    const std::vector<Seen> expected = {{name, {{u"first@x.org", 14}}}, {u"Next", {{u"second@x.org", 14}}}};
    ASSERT_EQ(Read(*ViewOf(*field)), expected) << platform::Utf16ToUtf8(*FieldText(*field));
  }
}

TEST(RecipientsView, WritesBackWhatTheHostChangedWithoutALengthLimit) {
  const auto field = RecipientsField(u"Ann <ann@x.org>, Bob Ray <EX:/o=Acme/cn=bob>, bob2@x.org");
  {
    const Owned<IRecipients> view = ViewOf(*field);
    const Owned<IRecipient> ann = GotItem<IRecipient>(*view, 0);
    ASSERT_EQ(ann->SetName(std::u16string(1500, u'n').c_str()), kOk);
    ASSERT_EQ(ann->AddAddress(u"second@x.org", 14), kOk);  // only the first address is written
  }
  EXPECT_EQ(FieldText(*field), std::u16string(1500, u'n') + u" <ann@x.org>, Bob Ray, bob2@x.org");
}

TEST(RecipientsView, AddNewWritesAtOnceAndLeavesOutEmptyRecipients) {
  const auto field = RecipientsField(u"ann@x.org,, SMTP:");
  Owned<IRecipients> view = ViewOf(*field);
  int32_t index = -1;
  Owned<IRecipient> added;
  ASSERT_EQ(view->AddNew(&index, Out(added)), kOk);
  EXPECT_EQ(index, 2);  // the prefix without an address was read as an empty recipient
  EXPECT_EQ(FieldText(*field), u"ann@x.org");

  ASSERT_EQ(added->SetName(u"Bob"), kOk);
  view.reset();
  EXPECT_EQ(FieldText(*field), u"ann@x.org, Bob");
}

TEST(RecipientsView, EachAdditionWritesTheWholeListAsItStandsThen) {
  const auto field = RecipientsField(u"Ann <ann@x.org>");
  Owned<IRecipients> view = ViewOf(*field);
  std::vector<Owned<IRecipient>> added;
  std::u16string expected = u"Ann <ann@x.org>";
  const auto add_next = [&] {
    int32_t index = -1;
    ASSERT_EQ(view->AddNew(&index, Out(added.emplace_back())), kOk);
    EXPECT_EQ(FieldText(*field), expected);  // the new recipient is still empty
    const std::u16string number = platform::Utf8ToUtf16(std::to_string(index));
    ASSERT_EQ(added.back()->SetName((u"N" + number).c_str()), kOk);
    ASSERT_EQ(added.back()->AddAddress((u"n" + number + u"@x.org").c_str(), 14), kOk);
    expected += u", N" + number + u" <n" + number + u"@x.org>";
  };
  for (int i = 0; i < 30; ++i) add_next();

  // A change to an earlier recipient, and a text that the host stored, are written over by the next addition.
  ASSERT_EQ(added[4]->SetName(u"Lee, Ann"), kOk);
  expected.replace(expected.find(u"N5 "), 2, u"\"Lee, Ann\"");
  add_next();
  ASSERT_EQ(field->SetText(u"zed@x.org"), kOk);
  add_next();

  const std::optional<std::u16string> before = FieldText(*field);
  field->SetLocked(kFieldLocked);
  int32_t index = -1;
  Owned<IRecipient> refused;
  EXPECT_EQ(view->AddNew(&index, Out(refused)), SE_E_FIELD_READ_ONLY);
  EXPECT_EQ(FieldText(*field), before);
  field->SetLocked(0);
  view.reset();
  EXPECT_EQ(FieldText(*field), expected);
}

TEST(RecipientsView, ALongRunOfWordsIsOneAddressOfUnknownType) {
  std::u16string text = u"Ann Lee";
  while (text.size() < 9'300) text += u" Ann Lee";
  const auto field = RecipientsField(text);
  const Owned<IRecipients> view = ViewOf(*field);
  EXPECT_EQ(Got(*view, &IRecipients::GetCount), 1);
  const Owned<IRecipient> recipient = GotItem<IRecipient>(*view, 0);
  std::u16string address(text.size() + 1, u'\0');
  int32_t length = static_cast<int32_t>(address.size());
  int32_t type = -1;
  ASSERT_EQ(recipient->GetAddress(0, address.data(), &length, &type), kOk);
  EXPECT_EQ(address.substr(0, length - 1), text);
  EXPECT_EQ(type, kAddressTypeUnknown);
  EXPECT_EQ(GotText(*recipient, &IRecipient::GetName), u"");
}

TEST(RecipientsView, AFieldWithoutTextIsNeverWritten) {
  const auto field = RecipientsField(std::nullopt);
  {
    const Owned<IRecipients> view = ViewOf(*field);
    int32_t count = -1;
    EXPECT_EQ(view->GetCount(&count), SE_E_CODE_15341);
    EXPECT_EQ(count, 0);
    int32_t index = -1;
    Owned<IRecipient> added;
    EXPECT_EQ(view->AddNew(&index, Out(added)), SE_E_CODE_15341);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->SetName(u"Ann"), kOk);
  }
  EXPECT_EQ(FieldText(*field), std::nullopt);
}

TEST(RecipientsView, AnyBytesEndInAResult) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (auto length = random() % 40; length > 0; --length) text += static_cast<char>(1 + random() % 255);
    std::vector<CRecip> recipients;
    std::string diagnostics;
    if (ParseRecipientText(text.c_str(), &recipients, &diagnostics) != kOk) continue;
    // Whatever was read can be written, and the writing read again.
    std::string written;
    CRecipList readable;
    for (const CRecip& recipient : recipients) {
      if (!recipient.display_name.empty() || !recipient.email_address.empty()) readable.Append(recipient);
    }
    ASSERT_EQ(readable.Format(&written, kNoFormatLimit, kFormatForField), kOk);
    recipients.clear();
    ASSERT_EQ(ParseRecipientText(written.c_str(), &recipients, &diagnostics), kOk) << written;
  }
}

TEST(RecipientsView, TextsThatProvokeLookAheadEndInAResult) {
  const std::string pieces[] = {"aa ", ".", "\"", "(", "[", "a|", "/o=", "c=", "#", "<", "a:", "x\\"};
  for (const std::string& piece : pieces) {
    std::string text;
    while (text.size() < 400'000) text += piece;
    std::vector<CRecip> recipients;
    std::string diagnostics;
    EXPECT_EQ(ParseRecipientText(text.c_str(), &recipients, &diagnostics), kOk) << piece;
  }
}

TEST(RecipientsView, LongListsOfEveryFormParseWithoutGivingUp) {
  const std::string forms[] = {"Ann Lee <ann%d@example.org>", "\"Lee, Ann\" <EX:/o=Acme/cn=a%d>", "b%d@x.org (Bob)",
                               "X400:c=US;s=Lee%d;",          "Ann Lee <ann.po%d.domain>",        "CN=Ann %d/O=Acme@x"};
  for (const std::string& form : forms) {
    std::string text;
    for (int i = 0; i < 20'000; ++i) {
      char entry[100];
      std::snprintf(entry, sizeof entry, form.c_str(), i);
      text += std::string(entry) + ", ";
    }
    std::vector<CRecip> recipients;
    std::string diagnostics;
    ASSERT_EQ(ParseRecipientText(text.c_str(), &recipients, &diagnostics), kOk) << form;
    EXPECT_EQ(recipients.size(), 20'000U) << form;
  }
}

// The library's UTF-8 operations reach the same name and addresses as the host's, with lengths in bytes.
TEST(Recipient, TheUtf8OperationsShareTheRecipientAndCountBytes) {
  const auto recipient = MakeRef<CRecipientImpl>();
  ASSERT_EQ(recipient->SetNameUtf8("Zo\xC3\xAB"), kOk);
  ASSERT_EQ(recipient->AddAddressUtf8("z@x.org", kAddressTypeSmtp), kOk);
  ASSERT_EQ(recipient->AddAddress(u"555 \u00FC", kAddressTypeFax), kOk);
  EXPECT_EQ(GotText(*recipient, &IRecipient::GetName), u"Zo\u00EB");
  Char wide[20] = {};
  int32_t wide_length = std::size(wide);
  int32_t wide_type = -1;
  ASSERT_EQ(recipient->GetAddress(0, wide, &wide_length, &wide_type), kOk);
  EXPECT_EQ(std::u16string(wide), u"z@x.org");
  EXPECT_EQ(wide_type, kAddressTypeSmtp);

  char name[5];
  int32_t length = 4;
  EXPECT_EQ(recipient->GetNameUtf8(name, &length), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(recipient->GetNameUtf8(name, &length), kOk);
  EXPECT_EQ(std::string(name), "Zo\xC3\xAB");
  EXPECT_EQ(recipient->GetNameUtf8(nullptr, &length), SE_E_NULL_POINTER);
  EXPECT_EQ(recipient->GetNameUtf8(name, nullptr), SE_E_NULL_POINTER);

  char address[20] = {};
  int32_t type = -1;
  length = 6;
  EXPECT_EQ(recipient->GetAddressUtf8(1, address, &length, &type), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(type, -1);
  length = std::size(address);
  EXPECT_EQ(recipient->GetAddressUtf8(1, address, &length, &type), kOk);
  EXPECT_EQ(std::string(address), "555 \xC3\xBC");
  EXPECT_EQ(type, kAddressTypeFax);
  EXPECT_EQ(recipient->GetAddressUtf8(2, address, &length, &type), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(recipient->GetAddressUtf8(0, address, &length, nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(recipient->SetNameUtf8(nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(recipient->AddAddressUtf8(nullptr, kAddressTypeSmtp), SE_E_NULL_POINTER);
  EXPECT_EQ(Got(*recipient, &IRecipient::GetAddressCount), 2);
}

}  // namespace
}  // namespace zrbond::test
