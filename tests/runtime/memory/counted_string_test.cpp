#include "runtime/memory/counted_string.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "platform/memory.h"
#include "resource_writer/resource_writer.h"
#include "support/captured_log/captured_log.h"
#include "support/environment.h"

namespace zrbond {
namespace {

void ExpectHolds(const CountedString& string, std::string_view text, uint32_t length) {
  EXPECT_EQ(string.view(), text);
  EXPECT_EQ(+string.length, length) << text;
}

char* LocalCopy(const char* text) {
  const size_t size = std::strlen(text) + 1;
  return static_cast<char*>(std::memcpy(platform::AllocateLocal(size), text, size));
}

TEST(CountedString, CanBeAssignedItsOwnText) {
  CountedString string("calendar");
  string.Assign(string.text);
  ExpectHolds(string, "calendar", 8);
  string.Assign(string.text + 3);
  ExpectHolds(string, "endar", 5);
}

TEST(CountedString, NullAndEmptyAreTheSameText) {
  CountedString assigned_null("old");
  assigned_null.Assign(nullptr);
  EXPECT_TRUE(assigned_null.text == nullptr);
  EXPECT_TRUE(CountedStringEquals(assigned_null, CountedString("")));
  EXPECT_FALSE(CountedStringEquals(CountedString("a"), CountedString("A")));
}

TEST(CountedString, Utf16IsStoredAsUtf8WithItsNulCounted) {
  CountedString string;
  EXPECT_EQ(string.AssignUtf16(u"ab\u00E9"), kOk);
  ExpectHolds(string, "ab\xC3\xA9", 5);

  EXPECT_EQ(string.AssignUtf16(u""), kOk);
  ExpectHolds(string, "", 1);
  EXPECT_TRUE(string.empty());

  EXPECT_EQ(string.AssignUtf16(nullptr), kOk);
  ExpectHolds(string, "", 0);
}

TEST(CountedString, ConcatenationJoinsTheTextsAndAddsTheRooms) {
  CountedString string;
  EXPECT_EQ(string.AssignUtf16(u"abc"), kOk);
  ExpectHolds(string.Concat(string, CountedString("de")), "abcde", 6);
  ExpectHolds(string.Concat(string, string), "abcdeabcde", 12);
  ExpectHolds(ZRUTConcatText("x", string), "xabcdeabcde", 13);
  EXPECT_TRUE(string.Concat(CountedString(), CountedString("")).text == nullptr);
}

// The leak checker notices when the argument is not freed.
TEST(CountedString, AppendOwnedTakesOverItsArgument) {
  CountedString string("Tables");
  ExpectHolds(string.AppendOwned(LocalCopy(".ztb")), "Tables.ztb", 10);
  ExpectHolds(string.AppendOwned(nullptr), "Tables.ztb", 10);
}

TEST(CountedString, GetBufferMakesRoomThatCopiesKeep) {
  CountedString string("ab");
  char* const buffer = string.GetBuffer(260);
  EXPECT_EQ(std::string(buffer, 261), "ab" + std::string(259, '\0'));
  EXPECT_EQ(string.GetBuffer(10), buffer);

  const CountedString copy = string;
  buffer[0] = 'x';
  ExpectHolds(copy, "ab", 260);
  EXPECT_EQ(copy.text[260], '\0');

  CountedString empty;
  const char* const terminator = empty.GetBuffer(0);
  EXPECT_TRUE(terminator && terminator == empty.text);

  EXPECT_EQ(string.GetBuffer(UINT32_MAX), nullptr);
  ExpectHolds(string, "xb", 260);
}

// A peer may fill in a record whose length is too small for its text; the sanitizer watches the copies.
TEST(CountedString, ACopyHoldsTheWholeTextOfARecordThatClaimsTooLittleRoom) {
  CountedString short_of_room;
  short_of_room.text = LocalCopy("Calendar");
  short_of_room.length = 3;

  ExpectHolds(CountedString(short_of_room), "Calendar", 8);
  CountedString joined;
  ExpectHolds(joined.Concat(short_of_room, CountedString("/Tasks")), "Calendar/Tasks", 14);
}

TEST(CountedString, FormatStopsAt1024Characters) {
  CountedString string("old");
  string.Format("%s-%03d", string.c_str(), 7);
  ExpectHolds(string, "old-007", 7);
  string.Format("%s", std::string(5000, 'x').c_str());
  ExpectHolds(string, std::string(1024, 'x'), 1024);
}

TEST(CountedString, AResourceStringIsLoadedAsAnsiText) {
  const test::ScopedCodePage code_page(test::kWesternCodePage);
  const test::TempFolder folder;
  platform::ResourceModule module;
  ASSERT_EQ(
      module.Load(folder.Write("resources.dll", standin::BuildResourceModule({.strings = {{53004, "caf\xC3\xA9"}}}))),
      platform::Error::kOk);

  CountedString string("old");
  EXPECT_FALSE(string.LoadResourceString(53005, module));
  ExpectHolds(string, "old", 3);
  EXPECT_TRUE(string.LoadResourceString(53004, module));
  ExpectHolds(string, "caf\xE9", 4);
}

TEST(CountedStringArray, KeepsItsFirstItemsWhenResized) {
  CountedStringArray array;
  EXPECT_EQ(array.Add("one"), 0);
  EXPECT_EQ(array.Add(array.items[0].text), 1);
  EXPECT_EQ(array.Add("three"), 2);
  array.SetAt(0, "first");

  ASSERT_TRUE(array.Resize(2));
  ASSERT_TRUE(array.Resize(3));
  EXPECT_EQ(array.GetAt(0).view(), "first");
  EXPECT_EQ(array.GetAt(1).view(), "one");
  EXPECT_EQ(array.GetAt(2).view(), "");

  array.Clear();
  EXPECT_TRUE(array.items == nullptr && array.count == 0);
}

TEST(CountedString, AppendKeepsTheLengthOfTheText) {
  CountedString string;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    const std::string word = std::to_string(i) + " ";
    string.Append(word);
    expected += word;
    ASSERT_EQ(string.view(), expected);
    ASSERT_EQ(+string.length, expected.size());
  }
  string.Append(string.view().substr(0, 4));  // its own text
  ExpectHolds(string, expected + "0 1 ", expected.size() + 4);
  string.Append("");
  ExpectHolds(CountedString::InitCopy(string), expected + "0 1 ", expected.size() + 4);
}

TEST(CountedString, AppendGoesByTheTextWhereItHoldsLessThanItsRoom) {
  // A caller may write a shorter text into the buffer of a longer one: the text ends at its NUL, not at the room.
  CountedString shortened("abcdefgh");
  std::memcpy(shortened.GetBuffer(3), "ab", 3);
  ExpectHolds(shortened.Append("XY"), "abXY", 4);
  // So may a peer into a buffer with room to spare.
  CountedString filled;
  std::memcpy(filled.GetBuffer(6), "ab\0\0\0z", 6);
  ExpectHolds(filled.Append("XY"), "abXY", 4);
}

TEST(CountedStringArray, KeepsEveryTextAddedInOrder) {
  CountedStringArray array;
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(array.Add(std::to_string(i).c_str()), i);
  EXPECT_EQ(array.Add(nullptr), 5000);
  ASSERT_EQ(+array.count, 5001);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(array.GetAt(i).view(), std::to_string(i));
  EXPECT_EQ(array.items[5000].text, nullptr);

  ASSERT_TRUE(array.Resize(2));
  EXPECT_EQ(array.Add("two"), 2);
  EXPECT_EQ(array.GetAt(1).view(), "1");
  EXPECT_EQ(array.GetAt(2).view(), "two");
}

TEST(CountedStringArray, KeepsItsItemsWhenItCannotGrow) {
  const test::CapturedLog log;
  CountedStringArray array;
  array.Add("kept");

  EXPECT_FALSE(array.Resize(INT32_MAX));
  EXPECT_EQ(+array.count, 1);
  EXPECT_THAT(log.Text(), testing::HasSubstr("Error 7004.7004 at zrutvstr"));

  array.count = INT32_MAX - 1;  // as if the array were as long as it can get
  EXPECT_EQ(array.Add("one too many"), -1);
  array.count = 1;
  EXPECT_EQ(array.GetAt(0).view(), "kept");
}

}  // namespace
}  // namespace zrbond
