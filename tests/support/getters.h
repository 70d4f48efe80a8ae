// What a getter of an interface gives: `Got(record, &IRecord::GetTag)`. A failure fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "zrbond/base.h"
#include "zrbond/owned.h"

namespace zrbond::test {

template <typename Object, typename Interface, typename Value>
Value Got(Object& object, Result (Interface::*getter)(Value*)) {
  Value value{};
  EXPECT_EQ((object.*getter)(&value), kOk);
  return value;
}

template <typename Object, typename Interface, typename Part>
Owned<Part> GotOwned(Object& object, Result (Interface::*getter)(Part**)) {
  return Owned<Part>(Got(object, getter));
}

// `arguments` are those before the buffer and its size.
template <typename Object, typename Getter, typename... Arguments>
std::u16string GotText(Object& object, Getter getter, Arguments... arguments) {
  Char buffer[1000] = {};
  auto size = static_cast<int32_t>(std::size(buffer));
  EXPECT_EQ((object.*getter)(arguments..., buffer, &size), kOk);
  return buffer;
}

template <typename Item, typename List>
Owned<Item> GotItem(List& list, int32_t index) {
  Item* item = nullptr;
  EXPECT_EQ(list.GetItem(index, &item), kOk);
  return Owned<Item>(item);
}

}  // namespace zrbond::test
