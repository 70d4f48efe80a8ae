// The compiled filter that the translator evaluates for each record: a list of items in postfix order.
//
// The translator reads these blocks directly and calls the items' virtual operations, so their layout is fixed: packed
// on 32-bit Windows, where the sizes are asserted. It never frees the object or its items; the synchronize driver
// owns both for one run.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/abi.h"
#include "runtime/memory/counted_string.h"

namespace zrbond {

inline constexpr size_t kFilterTextRoom = 257;
inline constexpr size_t kMaxFilterText = kFilterTextRoom - 1;

ZRBOND_BEGIN_SHARED

// What every item of the list is. Slot 0 deletes the item; a C++ virtual destructor would take two slots with GCC.
class CFilterBase {
 public:
  virtual void Destroy() = 0;
  // Copies at most kMaxFilterText bytes of a C string into `text`, and returns `text`.
  virtual char* SetText(const char* source);

  uint32_t kind = 0;
  char text[kFilterTextRoom] = {};

 protected:
  CFilterBase() = default;
  explicit CFilterBase(uint32_t item_kind) : kind(item_kind) {}
  CFilterBase(const CFilterBase&) = delete;
  CFilterBase& operator=(const CFilterBase&) = delete;
  ~CFilterBase() = default;
};

struct FilterItemDeleter {
  void operator()(CFilterBase* item) const { item->Destroy(); }
};
using FilterItemPtr = std::unique_ptr<CFilterBase, FilterItemDeleter>;

struct FilterItemNode {
  CFilterBase* item;
  FilterItemNode* next;
};

// A singly linked list that owns its items. The translator walks it from `head`. The first node is larger than the
// translator sees: it also holds the other nodes in order, so that appending and indexing take constant time without
// a member beyond `head`.
struct FilterItemList {
  FilterItemList() = default;
  FilterItemList(const FilterItemList&) = delete;
  FilterItemList& operator=(const FilterItemList&) = delete;
  ~FilterItemList() { DeleteAll(); }

  int32_t GetCount() const;
  FilterItemNode* GetAt(int32_t index) const;
  // The index of the new node.
  int32_t AppendItem(FilterItemPtr item);
  void DeleteAll();

  FilterItemNode* head = nullptr;
};

// A compiled item. The translator reads `kind` and `text` (for a field reference, the field's Name in brackets) and
// calls GetText and GetNumber for the value of a constant.
class CIFilterItem : public CFilterBase {
 public:
  void Destroy() override { delete this; }
  // The text of a constant; empty for a field reference. Owned by the item.
  virtual const char* GetText();
  // The text as a number; -1 for an empty text.
  virtual float GetNumber();

  uint8_t reserved[36] = {};
  char* output_text = nullptr;

  explicit CIFilterItem(uint32_t item_kind) : CFilterBase(item_kind) {}
  virtual ~CIFilterItem();

 protected:
  // Sets the output text, as the overrides do on every call.
  void SetOutput(std::string_view value);
  const char* BaseText();
};

// An operator: `operator_code` indexes kCompiledKeywords, -1 for none.
class CIFilterOperator final : public CIFilterItem {
 public:
  CIFilterOperator(uint32_t item_kind, const char* keyword);

  int32_t operator_code = -1;
  uint32_t reserved_word = 2;
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_SIZE(CFilterBase, 265);
ZRBOND_ASSERT_SHARED_SIZE(CIFilterItem, 305);
ZRBOND_ASSERT_SHARED_SIZE(CIFilterOperator, 313);
ZRBOND_ASSERT_SHARED_SIZE(FilterItemNode, 8);

// The item for a kind, by the translator's rules; null for a kind that has none. `text` may be null for AND, OR and
// kind 6.
FilterItemPtr CreateCompiledFilterItem(uint32_t kind, const char* text);

ZRBOND_BEGIN_SHARED

// The object handed to the translator as its value 34.
class CompiledUserFilter {
 public:
  CompiledUserFilter() = default;
  CompiledUserFilter(const CompiledUserFilter&) = delete;
  CompiledUserFilter& operator=(const CompiledUserFilter&) = delete;

  void ClearFilterKeys() { filter_keys.Clear(); }
  bool AddFilterKey(int32_t key);
  // False for an index outside the keys or an empty text.
  bool GetFilterKey(int32_t index, int32_t* key) const;
  // Joins the condition texts of the keys' filters with OR and converts them to postfix order. Needs a path and at
  // least one key. It never empties the list first; on failure what was appended stays.
  bool Compile();
  // The condition text of a key's filter.
  bool LoadFilterExpression(int32_t key, std::string* text) const;
  void AppendExpressionText(std::string_view token_text);

  CountedString filters_file_path;
  CountedStringArray filter_keys;  // decimal texts
  CountedString expression_text;   // the texts of all tokens read, joined by spaces
  FilterItemList postfix_items;
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_OFFSET(CompiledUserFilter, filter_keys, 8);
ZRBOND_ASSERT_SHARED_OFFSET(CompiledUserFilter, expression_text, 16);
ZRBOND_ASSERT_SHARED_OFFSET(CompiledUserFilter, postfix_items, 24);
ZRBOND_ASSERT_SHARED_SIZE(CompiledUserFilter, 28);

}  // namespace zrbond
