#include "valuemaps/field_value_list.h"

#include <gtest/gtest.h>

#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

TEST(FieldValueList, EmptyListHasACountButNoValues) {
  CFieldValueListImpl list;
  EXPECT_EQ(list.Add(1, nullptr), SE_E_NULL_POINTER);

  uint32_t number = 99;
  int32_t length = 0;
  EXPECT_EQ(list.GetCount(&number), kOk);
  EXPECT_EQ(number, 0U);
  EXPECT_EQ(list.GetValue(0, nullptr, &length), SE_E_OBJECT_CREATE_FAILED);
  EXPECT_EQ(list.GetValueId(0, &number), SE_E_OBJECT_CREATE_FAILED);
}

TEST(FieldValueList, KeepsOrderAndRepeatedTexts) {
  CFieldValueListImpl list;
  EXPECT_EQ(list.Add(7, u"Höch"), kOk);
  EXPECT_EQ(list.Add(3, u"Höch"), kOk);

  uint32_t id = 0;
  EXPECT_EQ(list.GetValueId(1, &id), kOk);
  EXPECT_EQ(id, 3U);
  EXPECT_EQ(list.GetValueId(2, &id), SE_E_INDEX_OUT_OF_RANGE);

  Char text[8] = {};
  int32_t length = 4;
  EXPECT_EQ(list.GetValue(0, text, &length), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(list.GetValue(0, text, &length), kOk);
  EXPECT_EQ(std::u16string(text), u"Höch");

  length = 100;
  EXPECT_EQ(list.GetValue(0, nullptr, &length), kOk);
  EXPECT_EQ(length, 5);
}

}  // namespace
}  // namespace zrbond
