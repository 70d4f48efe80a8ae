/*
 * Checks the recurrence view of a record's repeat field, which decodes the field's binary value
 * into dates, numbers and lists and encodes them again on its last release. The binary is a
 * four-byte length and the pattern, then a second length and the exception days. To see what was
 * written, a test has to release the view before it reads the field; a view used within one
 * statement is released at that statement's end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/dates/date_time_list.h"
#include "records/record.h"
#include "support/date_text.h"
#include "support/record_helpers.h"
#include "zrbond/recurrence.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Day numbers.
constexpr int32_t kMarch15 = 45364;  // of 2024
// Day 0 is 1 January 1900, and this is 17 days after 45364.
constexpr int32_t kApril1 = 45381;
constexpr int32_t kDecember31 = 45655;

// The last value is stored as a 16-bit -1 and has to be widened with its sign to come back like
// this.
constexpr uint32_t kWeekDays[] = {1, 0, 0, 0, 0, 0, 0xFFFFFFFF};
constexpr uint32_t kMonths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr uint32_t kWeeks[] = {21, 22, 23, 24, 25};

// A recurrence with every value set, laid out by hand. `peer_byte` fills the parts that the view does not interpret.
Bytes SampleBinary(uint8_t peer_byte = 0) {
  ByteWriter writer;
  // The pattern's length without these four bytes: 14 up to the occurrences, 62 uninterpreted, 8
  // for four single numbers, 48 for three lists, 2 for the count, 2 uninterpreted and 8 zeros make
  // 144.
  writer.Write<uint32_t>(144);
  writer.Write<int16_t>(3);  // type
  writer.WriteArray<int32_t>({kMarch15, kDecember31});
  writer.WriteArray<int16_t>({2, 32767});  // interval, occurrences
  writer.WriteBytes(Bytes(62, peer_byte));
  writer.WriteArray<int16_t>({31, 12, 7, 5});  // day of month, month, day of week, week
  writer.WriteArray<int16_t>({1, 0, 0, 0, 0, 0, -1});
  writer.WriteArray<int16_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  writer.WriteArray<int16_t>({21, 22, 23, 24, 25});
  writer.Write<int16_t>(2);  // exceptions
  writer.WriteBytes(Bytes(2, peer_byte));
  writer.WriteZeros(8);
  // The exceptions take 8 bytes, two days of four each, and are not in date order.
  writer.WriteArray<int32_t>({8, kApril1, kMarch15});
  return writer.Take();
}

// A binary of type 3 whose lengths are as claimed, whatever follows them.
Bytes BinaryWithLengths(uint32_t pattern_length, uint32_t exceptions_length, const std::vector<int32_t>& days) {
  Bytes pattern(pattern_length, 0);
  // Sets the low byte of the type, so the pattern needs at least one byte.
  pattern[0] = 3;
  ByteWriter writer;
  writer.Write(pattern_length);
  writer.WriteBytes(pattern);
  writer.Write(exceptions_length);
  writer.WriteArray(days);
  return writer.Take();
}

RefPtr<CDateTimeImpl> DateOf(uint32_t year, uint32_t month, uint32_t day) {
  return MakeRef<CDateTimeImpl>(DateTimeValue{.day = day, .month = month, .year = year});
}

std::vector<std::string> ExceptionsOf(IRepeatField& view) {
  const auto list = GotOwned(view, &IRepeatField::GetExceptions);
  std::vector<std::string> dates;
  // The number of dates read so far is also the next index; the first index past the end fails and
  // ends the loop.
  for (Owned<IDateTime> date; list->GetItem(dates.size(), Out(date)) == kOk;) dates.push_back(DateText(*date));
  return dates;
}

class RepeatFieldTest : public testing::Test {
 protected:
  Owned<IRepeatField> View() {
    void* view = nullptr;
    EXPECT_EQ(record_->MakeRepeatField().GetObject(kFieldViewRecurrence, &view), kOk);
    // Takes over the reference that GetObject returned, so that resetting the view can be the last
    // release, which writes the value.
    return Owned<IRepeatField>(static_cast<IRepeatField*>(view));
  }

  Owned<IRepeatField> ViewOf(const Bytes& binary) {
    record_->MakeRepeatField().StoreBinary(binary);
    return View();
  }

  Bytes Stored() const {
    const ByteSpan binary = record_->repeat_field()->binary();
    return {binary.begin(), binary.end()};
  }

  RefPtr<CRecordImpl> record_ = MakeRef<CRecordImpl>();
};

TEST_F(RepeatFieldTest, ReadsEveryValueAndWritesTheRestBackUnchanged) {
  Bytes binary = SampleBinary(0xAB);
  binary[4 + 136] = 0xCD;  // the pattern's last eight bytes are not kept
  auto view = ViewOf(binary);

  EXPECT_EQ(Got(*view, &IRepeatField::GetRepeatType), 3);
  EXPECT_EQ(DateText(*GotOwned(*view, &IRepeatField::GetStartDate)), "2024-03-15 00:00:00");
  EXPECT_EQ(DateText(*GotOwned(*view, &IRepeatField::GetEndDate)), "2024-12-31 00:00:00");
  EXPECT_EQ(Got(*view, &IRepeatField::GetInterval), 2);
  EXPECT_EQ(Got(*view, &IRepeatField::GetOccurrences), 32767);
  EXPECT_EQ(Got(*view, &IRepeatField::GetDayOfMonth), 31);
  EXPECT_EQ(Got(*view, &IRepeatField::GetMonthOfYear), 12);
  EXPECT_EQ(Got(*view, &IRepeatField::GetDayOfWeek), 7);
  EXPECT_EQ(Got(*view, &IRepeatField::GetWeekOfMonth), 5);
  EXPECT_THAT(kWeekDays, ElementsAreArray(Got(*view, &IRepeatField::GetWeekDays), 7));
  EXPECT_THAT(kMonths, ElementsAreArray(Got(*view, &IRepeatField::GetMonths), 12));
  EXPECT_THAT(kWeeks, ElementsAreArray(Got(*view, &IRepeatField::GetWeeks), 5));
  EXPECT_THAT(ExceptionsOf(*view), ElementsAre("2024-04-01 00:00:00", "2024-03-15 00:00:00"));

  view.reset();
  // Written although nothing was set. The expected bytes differ from those put in: the 0xCD comes
  // back as zero, the 0xAB bytes unchanged.
  EXPECT_EQ(Stored(), SampleBinary(0xAB));
}

TEST_F(RepeatFieldTest, WritesEveryValueWithItsLastRelease) {
  CDateTimeListImpl exceptions;
  EXPECT_EQ(exceptions.AppendDate().SetDate(2024, 4, 1), kOk);
  EXPECT_EQ(exceptions.AppendDate().SetDate(2024, 3, 15), kOk);

  auto view = View();
  for (const Result result : {view->SetRepeatType(3), view->SetStartDate(DateOf(2024, 3, 15).get()),
                              view->SetEndDate(DateOf(2024, 12, 31).get()), view->SetInterval(2),
                              view->SetOccurrences(32767), view->SetDayOfMonth(31), view->SetMonthOfYear(12),
                              view->SetDayOfWeek(7), view->SetWeekOfMonth(5), view->SetWeekDays(kWeekDays),
                              view->SetMonths(kMonths), view->SetWeeks(kWeeks), view->SetExceptions(&exceptions)}) {
    EXPECT_EQ(result, kOk);
  }
  // The view still holds a reference after this pair, so the release must not write yet.
  view->AddRef();
  view->Release();
  EXPECT_TRUE(Stored().empty());
  view.reset();
  EXPECT_EQ(Stored(), SampleBinary());
}

TEST_F(RepeatFieldTest, BadValuesChangeNothing) {
  const struct {
    Result (IRepeatField::*set)(int32_t);
    int32_t below;
    int32_t above;
  } limits[] = {
      {&IRepeatField::SetInterval, -1, 32768}, {&IRepeatField::SetOccurrences, -1, 32768},
      {&IRepeatField::SetDayOfMonth, 0, 32},   {&IRepeatField::SetMonthOfYear, 0, 13},
      {&IRepeatField::SetDayOfWeek, 0, 8},     {&IRepeatField::SetWeekOfMonth, 0, 6},
  };
  auto view = ViewOf(SampleBinary());
  for (const auto& [set, below, above] : limits) {
    EXPECT_EQ((*view.*set)(below), SE_E_NULL_POINTER) << below << " and " << above;
    EXPECT_EQ((*view.*set)(above), SE_E_NULL_POINTER) << below << " and " << above;
  }
  // Unlike numbers out of range, bad dates are answered with kOk but leave the old dates in place.
  for (const auto& date : {DateOf(0, 0, 0), DateOf(3100, 1, 1), DateOf(2024, 13, 1), DateOf(2024, 2, 30)}) {
    EXPECT_EQ(view->SetStartDate(date.get()), kOk);
    EXPECT_EQ(view->SetEndDate(date.get()), kOk);
  }
  CDateTimeListImpl too_many;
  // 32768 is one more than the signed 16-bit count in the pattern can hold.
  for (int count = 0; count < 32768; ++count) too_many.AppendDate();
  EXPECT_EQ(view->SetExceptions(&too_many), SE_E_NULL_POINTER);

  view.reset();
  EXPECT_EQ(Stored(), SampleBinary());
}

TEST_F(RepeatFieldTest, TypeZeroRepeatsOnlyWithSeveralOccurrences) {
  EXPECT_EQ(View()->SetOccurrences(1), kOk);
  // Two zero lengths: a single occurrence of type 0 is no recurrence, so no pattern is written.
  EXPECT_EQ(Stored(), Bytes(8, 0));
  EXPECT_EQ(View()->SetOccurrences(2), kOk);
  // 4 + 144 + 4: without exceptions only their length follows the pattern.
  EXPECT_EQ(Stored().size(), 152U);
}

TEST_F(RepeatFieldTest, AnEmptyListClearsTheExceptions) {
  CDateTimeListImpl none;
  EXPECT_EQ(ViewOf(SampleBinary())->SetExceptions(&none), kOk);
  ASSERT_EQ(Stored().size(), 152U);
  EXPECT_EQ(Stored()[4 + 132], 0);
}

TEST_F(RepeatFieldTest, ReadsOnlyWhatACutValueHolds) {
  const Bytes whole = SampleBinary();
  for (size_t size = 0; size < whole.size(); ++size) {
    const auto view = ViewOf(Bytes(whole.begin(), whole.begin() + size));
    // Five bytes hold the length and the low byte of the type, which is enough to read 3.
    EXPECT_EQ(Got(*view, &IRepeatField::GetRepeatType), size > 4 ? 3 : 0) << size;
    // The exceptions start at byte 152, so 156 bytes hold the first day whole. The second needs
    // 160, one more than the longest cut, and the stored count of 2 does not bring it back.
    EXPECT_EQ(ExceptionsOf(*view).size(), size >= 156 ? 1U : 0U) << size;
  }
}

TEST_F(RepeatFieldTest, FindsTheExceptionsAfterAPatternOfAnyLength) {
  for (const uint32_t length : {2, 1000}) {
    // The claimed length is far more than the four bytes that follow, so one day is read. It sits
    // at byte 10 after a pattern of 2 and at byte 1008 after one of 1000.
    const auto view = ViewOf(BinaryWithLengths(length, 0xFFFFFFFF, {kApril1}));
    EXPECT_EQ(Got(*view, &IRepeatField::GetRepeatType), 3);
    EXPECT_EQ(DateText(*GotOwned(*view, &IRepeatField::GetStartDate)), kEmptyDateText);
    EXPECT_THAT(ExceptionsOf(*view), ElementsAre("2024-04-01 00:00:00")) << length;
  }
}

TEST_F(RepeatFieldTest, LimitsAndChecksStoredExceptions) {
  // 14 bytes hold three whole days, so the fourth is left out. -1 and 438292 are out of range but
  // keep their places as empty dates, while 0 is a valid day.
  EXPECT_THAT(ExceptionsOf(*ViewOf(BinaryWithLengths(144, 14, {-1, 438292, 0, kApril1}))),
              ElementsAre(kEmptyDateText, kEmptyDateText, "1900-01-01 00:00:00"));

  const auto view = ViewOf(BinaryWithLengths(144, 4 * 40000, std::vector<int32_t>(40000, kApril1)));
  // All 40000 days are present, but the list stops at 32767, the most that the stored count can
  // hold.
  EXPECT_EQ(Got(*GotOwned(*view, &IRepeatField::GetExceptions), &IDateTimeList::GetCount), 32767);
}

TEST_F(RepeatFieldTest, OutlivesItsRecord) {
  const auto view = ViewOf(SampleBinary());
  // The view has to keep the field alive by itself once the record is gone.
  record_ = nullptr;
  EXPECT_EQ(view->SetInterval(4), kOk);  // its release then writes to the field
}

}  // namespace
}  // namespace zrbond::test
