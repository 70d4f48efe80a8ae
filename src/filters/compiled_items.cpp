// The items of a compiled filter, and how each gives its text and number to the translator.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <memory>

#include "filters/compiled_filter.h"
#include "filters/operator_tables.h"
#include "filters/user_filter.h"
#include "platform/text.h"
#include "runtime/dates/dates.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

constexpr float kNoNumber = -1.0F;

class CIFilterRelOp final : public CIFilterItem {
 public:
  // The text follows from the kind alone, which is why the factory needs no text for AND and OR.
  explicit CIFilterRelOp(uint32_t item_kind) : CIFilterItem(item_kind) { SetText(item_kind == kKindOr ? "OR" : "AND"); }
};

class CIFilterStringArg final : public CIFilterItem {
 public:
  using CIFilterItem::CIFilterItem;
};

class CIFilterNumberArg final : public CIFilterItem {
 public:
  using CIFilterItem::CIFilterItem;
};

// Kind 9 stands for today, whose date it gives afresh on every call.
class CIFilterDateArg final : public CIFilterItem {
 public:
  using CIFilterItem::CIFilterItem;
  // `text` keeps the word TODAY while only the output changes, so the next call recognises it
  // again. Each call replaces the output buffer, and a pointer from an earlier call is then no
  // longer valid. Any other word gives an empty text.
  const char* GetText() override {
    if (kind != kKindToday) return CIFilterItem::GetText();
    SetOutput(platform::EqualsIgnoreCase(text, "TODAY") ? FormatDayNumberText(GetTodayDayNumber()) : "");
    return BaseText();
  }
};

// Kind 12 stands for the time now.
class CIFilterTimeArg final : public CIFilterItem {
 public:
  using CIFilterItem::CIFilterItem;
  const char* GetText() override {
    if (kind != kKindNow) return CIFilterItem::GetText();
    SetOutput(platform::EqualsIgnoreCase(text, "NOW") ? FormatSecondsText(GetNowSeconds()) : "");
    return BaseText();
  }
};

// Once it has been read, its text is always "TRUE" or "FALSE". The translator relies on the first read of a field
// reference being empty.
class CIFilterBOOLArg final : public CIFilterItem {
 public:
  using CIFilterItem::CIFilterItem;
  // The first read has no output yet and takes the base path, so a reference such as [Flag] gives
  // "". The second read finds that empty output and gives "FALSE". An output of "1" would become
  // "TRUE", and "0" becomes "FALSE".
  const char* GetText() override {
    if (output_text) {
      const std::string_view now = output_text;
      SetOutput(!now.empty() && now != "0" && now != "FALSE" ? "TRUE" : "FALSE");
    }
    return CIFilterItem::GetText();
  }
  // Goes through GetText, so it counts as a read. An empty text gives 0 here, not the -1 of the
  // other items.
  float GetNumber() override { return std::string_view(GetText()) == "TRUE" ? 1.0F : 0.0F; }
};

// The range test relies on the operator kinds from kOperatorBinary to kOperatorIs being
// consecutive.
bool IsOperatorKind(uint32_t kind) {
  return (kind >= kOperatorBinary && kind <= kOperatorIs) || kind == kOperatorRecurrence;
}

}  // namespace

// Takes at most 256 bytes, so the terminator fits in the 257 of `text`. A null source gives an
// empty text, and a longer one is cut. `source` must not overlap `text`.
char* CFilterBase::SetText(const char* source) {
  const size_t length = source ? strnlen(source, kMaxFilterText) : 0;
  std::memcpy(text, source ? source : "", length);
  text[length] = '\0';
  return text;
}

CIFilterItem::~CIFilterItem() { delete[] output_text; }

// The new buffer is filled before the old one is freed, so `value` may point into the current
// output. Pointers handed out earlier become invalid.
void CIFilterItem::SetOutput(std::string_view value) {
  char* replacement = new char[value.size() + 1];
  std::memcpy(replacement, value.data(), value.size());
  replacement[value.size()] = '\0';
  delete[] output_text;
  output_text = replacement;
}

const char* CIFilterItem::BaseText() {
  // An item without a text takes over its output as its text; one that has a text keeps it.
  if (text[0] == '\0') SetText(output_text);
  return output_text;
}

const char* CIFilterItem::GetText() {
  // The output is made once: later calls return the same buffer, even if `text` has changed since.
  if (!output_text) SetOutput(IsFieldReference(text) ? "" : text);
  return BaseText();
}

float CIFilterItem::GetNumber() {
  std::string_view value = GetText();
  if (value.empty()) return kNoNumber;
  // The leading number, as atof reads it, but in every locale.
  while (!value.empty() && (value.front() == ' ' || (value.front() >= '\t' && value.front() <= '\r'))) {
    value.remove_prefix(1);
  }
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  double number = 0;
  // from_chars accepts a minus but no leading plus or blanks, hence the trimming above. " +7"
  // gives 7 and "12abc" gives 12; "abc" leaves `number` at 0, while an empty text has already
  // returned -1.
  std::from_chars(value.data(), value.data() + value.size(), number);
  return static_cast<float>(number);
}

CIFilterOperator::CIFilterOperator(uint32_t item_kind, const char* keyword) : CIFilterItem(item_kind) {
  SetText(keyword);
  // Looked up from the item's own copy, so a null keyword is searched as an empty text.
  operator_code = CompiledOperatorCode(item_kind, text);
}

FilterItemPtr CreateCompiledFilterItem(uint32_t kind, const char* text) {
  if (kind == kKindOr || kind == kKindAnd) return FilterItemPtr(new CIFilterRelOp(kind));
  if (kind == 6) return FilterItemPtr(new CIFilterItem(kind));
  if (!text) return nullptr;
  // A bracketed field reference takes the plain field kind for dates, times and booleans. It
  // therefore never has kKindToday or kKindNow, whose GetText would look for a keyword instead.
  const bool field = IsFieldReference(text);
  FilterItemPtr item;
  switch (kind) {
    case kKindDate:
    case kKindDateConstant:
    case kKindToday:
      item.reset(new CIFilterDateArg(field ? kKindDate : kind));
      break;
    case kKindTime:
    case kKindTimeConstant:
    case kKindNow:
      item.reset(new CIFilterTimeArg(field ? kKindTime : kind));
      break;
    case kKindText:
    case kKindAttachments:
    case kKindOtherText:
      item.reset(new CIFilterStringArg(kind));
      break;
    case kKindNumber:
    case kKindNumberConstant:
      item.reset(new CIFilterNumberArg(kind));
      break;
    case kKindBoolean:
    case kKindBooleanConstant: {
      item.reset(new CIFilterBOOLArg(field ? kKindBoolean : kind));
      const std::string_view word = text;
      // The comparison is case-sensitive: "true" is stored as "FALSE". Returning here keeps the
      // SetText at the end from putting the raw word back.
      item->SetText(field ? text : word == "TRUE" ? "TRUE" : "FALSE");
      return item;
    }
    default:
      if (IsOperatorKind(kind)) return FilterItemPtr(new CIFilterOperator(kind, text));
      return nullptr;
  }
  item->SetText(text);
  return item;
}

namespace {

// The first node as the list makes it: it also holds the nodes after it, which keep their places as the list grows.
struct HeadFilterNode : FilterItemNode {
  // A deque, because appending at its end does not move existing elements, and the `next` pointers
  // refer to them. A vector would leave them dangling when it grows.
  std::deque<FilterItemNode> rest;
};

// Valid only for a head made by AppendItem, which is the one place that creates it.
HeadFilterNode& HeadOf(FilterItemNode* head) { return *static_cast<HeadFilterNode*>(head); }

}  // namespace

int32_t FilterItemList::GetCount() const { return head ? static_cast<int32_t>(1 + HeadOf(head).rest.size()) : 0; }

FilterItemNode* FilterItemList::GetAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  // The head is index 0, so index 3 is found at rest[2].
  return index == 0 ? head : &HeadOf(head).rest[static_cast<size_t>(index - 1)];
}

int32_t FilterItemList::AppendItem(FilterItemPtr item) {
  if (!item) return -1;
  if (!head) {
    auto first = std::make_unique<HeadFilterNode>();
    first->next = nullptr;
    // Released only after the node exists: if that allocation throws, `item` still owns the
    // object.
    first->item = item.release();
    head = first.release();
    return 0;
  }
  HeadFilterNode& first = HeadOf(head);
  FilterItemNode* const last = first.rest.empty() ? head : &first.rest.back();
  FilterItemNode& node = first.rest.emplace_back(FilterItemNode{nullptr, nullptr});  // the one step that can fail
  node.item = item.release();
  // Linked last, so a walk from `head` never meets a node without an item.
  last->next = &node;
  return static_cast<int32_t>(first.rest.size());
}

void FilterItemList::DeleteAll() {
  if (!head) return;
  // Deletes the head under its real type when the function returns, and the other nodes with it.
  // The loop destroys only the items, so `next` can still be read after each Destroy.
  const std::unique_ptr<HeadFilterNode> first(&HeadOf(head));
  head = nullptr;
  for (FilterItemNode* node = first.get(); node; node = node->next) node->item->Destroy();
}

}  // namespace zrbond
