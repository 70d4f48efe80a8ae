// Layout of the structs whose bytes leave this module.
#pragma once

#include <cstddef>
#include <type_traits>

// Around a record that is stored in a file: packed on every build. Follow it with a static_assert of its size.
#define ZRBOND_BEGIN_STORED _Pragma("pack(push, 1)")
#define ZRBOND_END_STORED _Pragma("pack(pop)")

// Around a block that is shared with an outside module: packed on 32-bit Windows, where those modules fix its layout
// and the two assertions check it, and naturally aligned elsewhere.
#if defined(_WIN32) && !defined(_WIN64)
#define ZRBOND_BEGIN_SHARED _Pragma("pack(push, 1)")
#define ZRBOND_END_SHARED _Pragma("pack(pop)")
#define ZRBOND_ASSERT_SHARED_SIZE(Block, size) static_assert(sizeof(Block) == (size))
#define ZRBOND_ASSERT_SHARED_OFFSET(Block, member, offset) static_assert(offsetof(Block, member) == (offset))
#else
#define ZRBOND_BEGIN_SHARED
#define ZRBOND_END_SHARED
#define ZRBOND_ASSERT_SHARED_SIZE(Block, size) static_assert(std::is_class_v<Block>)
#define ZRBOND_ASSERT_SHARED_OFFSET(Block, member, offset) static_assert(std::is_object_v<decltype(Block::member)>)
#endif
