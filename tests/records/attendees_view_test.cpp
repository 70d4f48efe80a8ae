#include <gtest/gtest.h>

#include <string>

#include "platform/return_if.h"
#include "records/dates/date_time.h"
#include "records/record_field.h"
#include "support/record_helpers.h"
#include "zrbond/recipients.h"

namespace zrbond::test {
namespace {

constexpr int32_t kAttendeesMapCode = 17430;

RefPtr<CRecordFieldImpl> AttendeesField(const std::optional<std::u16string>& text) {
  auto field = MakeRef<CRecordFieldImpl>(
      DefinitionsOf<LegacyFieldDefinition>({{"Att", "Attendees", 1, 'A', kAttendeesMapCode}}).front());
  if (text) {
    EXPECT_EQ(field->SetText(text->c_str()), kOk);
  }
  return field;
}

[[nodiscard]] Result MakeView(CRecordFieldImpl& field, Owned<IAttendees>* view) {
  IAttendees* made = nullptr;
  const Result result = field.GetObject(kFieldViewAttendees, reinterpret_cast<void**>(&made));
  view->reset(made);
  return result;
}

Owned<IAttendees> ViewOf(CRecordFieldImpl& field) {
  Owned<IAttendees> view;
  EXPECT_EQ(MakeView(field, &view), kOk);
  return view;
}

DateTimeValue DateOf(IAttendeeInfo& attendee, int32_t which) {
  Owned<IDateTime> date;
  EXPECT_EQ(attendee.GetDateTime(which, Out(date)), kOk);
  return date ? CDateTimeImpl(*date).value() : DateTimeValue{};
}

std::u16string FirstAddress(IRecipient& recipient, int32_t* type) {
  Char buffer[200] = {};
  int32_t length = std::size(buffer);
  EXPECT_EQ(recipient.GetAddress(0, buffer, &length, type), kOk);
  return buffer;
}

constexpr char16_t kMeeting[] =
    u"A;0=1;1=2;2=5;3=20260114;4=0930;5=20260114;6=103015;7=Bob <bob@x.org>;8=ann@x.org;9=Lee\\; Ann;10=SMTP\r\n"
    u"\r\n"
    u"A;1=3;9=Room 4\n";

TEST(AttendeesView, ReadsEachPropertyFromTheLibrarysText) {
  const auto field = AttendeesField(kMeeting);
  const Owned<IAttendees> view = ViewOf(*field);
  EXPECT_EQ(Got(*view, &IAttendees::GetCount), 2);

  const Owned<IAttendeeInfo> ann = GotItem<IAttendeeInfo>(*view, 0);
  EXPECT_EQ(Got(*ann, &IAttendeeInfo::GetAttendeeFlag), 1);
  EXPECT_EQ(Got(*ann, &IAttendeeInfo::GetAttendeeType), 2U);
  EXPECT_EQ(Got(*ann, &IAttendeeInfo::GetAttendeeState), 5U);
  EXPECT_EQ(DateOf(*ann, 1),
            (DateTimeValue{.second = 0, .minute = 30, .hour = 9, .day = 14, .month = 1, .year = 2026}));
  EXPECT_EQ(DateOf(*ann, 2),
            (DateTimeValue{.second = 15, .minute = 30, .hour = 10, .day = 14, .month = 1, .year = 2026}));

  const Owned<IRecipient> recipient = GotOwned(*ann, &IAttendeeInfo::GetRecipient);
  EXPECT_EQ(GotText(*recipient, &IRecipient::GetName), u"Lee; Ann");
  int32_t type = -1;
  EXPECT_EQ(FirstAddress(*recipient, &type), u"ann@x.org");
  EXPECT_EQ(type, 14);
  const Owned<IRecipient> linked = GotOwned(*ann, &IAttendeeInfo::GetLinkedRecipient);
  ASSERT_TRUE(linked);
  EXPECT_EQ(GotText(*linked, &IRecipient::GetName), u"Bob");
  EXPECT_EQ(FirstAddress(*linked, &type), u"bob@x.org");

  const Owned<IAttendeeInfo> room = GotItem<IAttendeeInfo>(*view, 1);
  EXPECT_EQ(Got(*room, &IAttendeeInfo::GetAttendeeFlag), 0);
  EXPECT_EQ(Got(*room, &IAttendeeInfo::GetAttendeeState), 0U);
  Owned<IDateTime> none;
  EXPECT_EQ(room->GetDateTime(1, Out(none)), SE_E_NO_ATTACHMENT_DATA);
  EXPECT_EQ(GotOwned(*room, &IAttendeeInfo::GetLinkedRecipient), nullptr);
  Owned<IAttendeeInfo> beyond;
  EXPECT_EQ(view->GetItem(2, Out(beyond)), SE_E_INDEX_OUT_OF_RANGE);
}

TEST(AttendeesView, ReadingLeavesTheFieldsTextAsItWas) {
  const auto field = AttendeesField(kMeeting);
  {
    const Owned<IAttendees> view = ViewOf(*field);
    for (int32_t i = 0; i < 2; ++i) {
      const Owned<IAttendeeInfo> attendee = GotItem<IAttendeeInfo>(*view, i);
      GotOwned(*attendee, &IAttendeeInfo::GetRecipient);
      Owned<IRecipient> linked;
      EXPECT_EQ(attendee->GetLinkedRecipient(Out(linked)), kOk);
      Owned<IDateTime> date;
      IgnoreFailure(attendee->GetDateTime(1, Out(date)), "an attendee may have no date; only reading counts here");
    }
  }
  EXPECT_EQ(FieldText(*field), kMeeting);
}

TEST(AttendeesView, WritesBackChangesMadeThroughAnyObjectItHandedOut) {
  const auto field = AttendeesField(kMeeting);
  {
    const Owned<IAttendees> view = ViewOf(*field);
    const Owned<IAttendeeInfo> ann = GotItem<IAttendeeInfo>(*view, 0);
    Owned<IDateTime> start;
    ASSERT_EQ(ann->GetDateTime(1, Out(start)), kOk);
    ASSERT_EQ(start->SetTime(11, 0, 0), kOk);

    int32_t index = -1;
    Owned<IAttendeeInfo> added;
    ASSERT_EQ(view->AddNew(&index, Out(added)), kOk);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(added->SetAttendeeFlag(1), kOk);
    ASSERT_EQ(added->SetAttendeeType(2), kOk);
    ASSERT_EQ(added->SetAttendeeState(3), kOk);
    CDateTimeImpl date(DateTimeValue{.second = 0, .minute = 5, .hour = 8, .day = 1, .month = 2, .year = 2026});
    ASSERT_EQ(added->SetDateTime(1, &date), kOk);
    const Owned<IRecipient> cy = GotOwned(*added, &IAttendeeInfo::GetRecipient);
    ASSERT_EQ(cy->SetName(u"Cy"), kOk);
    ASSERT_EQ(cy->AddAddress(u"cy@x.org", 14), kOk);
    ASSERT_EQ(cy->AddAddress(u"cy2@x.org", 14), kOk);
    Owned<IRecipient> no_link;
    ASSERT_EQ(added->GetLinkedRecipient(Out(no_link)), kOk);
    EXPECT_EQ(no_link, nullptr);
  }
  EXPECT_EQ(FieldText(*field),
            u"A;0=1;1=2;2=5;3=20260114;4=110000;5=20260114;6=103015;7=bob@x.org;8=ann@x.org;9=Lee\\; Ann;10=SMTP\n"
            u"A;0=0;1=3;2=0;9=Room 4\n"
            u"A;0=1;1=2;2=3;3=20260201;4=080500;8=cy@x.org;9=Cy;10=SMTP");
}

TEST(AttendeesView, ALinkedRecipientIsMadeAndWrittenOnlyInTheLinkedState) {
  const auto field = AttendeesField(u"A;2=5;9=Ann\nA;2=1;7=lost@x.org;9=Bob");
  {
    const Owned<IAttendees> view = ViewOf(*field);
    const Owned<IAttendeeInfo> ann = GotItem<IAttendeeInfo>(*view, 0);
    const Owned<IRecipient> linked = GotOwned(*ann, &IAttendeeInfo::GetLinkedRecipient);
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->AddAddress(u"boss@x.org", 14), kOk);
  }
  EXPECT_EQ(FieldText(*field), u"A;0=0;1=1;2=5;7=boss@x.org;9=Ann\nA;0=0;1=1;2=1;9=Bob");
}

TEST(AttendeesView, AFailedLoadHandsOutNoViewAndLeavesTheField) {
  const std::pair<std::optional<std::u16string>, Result> cases[] = {
      {std::nullopt, SE_E_NULL_POINTER},
      {u"not an attendee", SE_E_NULL_POINTER},
      {u"A;11=x", SE_E_NULL_POINTER},
  };
  for (const auto& [text, result] : cases) {
    const auto field = AttendeesField(text);
    Owned<IAttendees> view;
    EXPECT_EQ(MakeView(*field, &view), result);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(FieldText(*field), text);
  }

  const auto notes = MakeRef<CRecordFieldImpl>(DefinitionsOf<LegacyFieldDefinition>({{"N", "Notes"}}).front());
  Owned<IAttendees> view;
  EXPECT_EQ(MakeView(*notes, &view), SE_E_CODE_15353);
}

}  // namespace
}  // namespace zrbond::test
