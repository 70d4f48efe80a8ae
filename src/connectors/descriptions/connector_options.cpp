#include "connectors/descriptions/connector_options.h"

#include <algorithm>
#include <memory>
#include <span>

#include "platform/memory.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

// Empty for a null array or a count below 1.
template <typename T>
std::span<T> ArrayOf(T* items, int32_t count) {
  return {items, items ? static_cast<size_t>(std::max(count, 0)) : 0};
}

// Frees a connector's array with all that it points to.
struct FreeOptions {
  int32_t count;

  void operator()(ConnectorOption* options) const {
    for (const ConnectorOption& option : ArrayOf(options, count)) {
      platform::FreeTask(option.name);
      for (char* value : ArrayOf(option.values, option.value_count)) platform::FreeTask(value);
      platform::FreeTask(option.values);
    }
    platform::FreeTask(options);
  }
};

std::optional<std::u16string> CopyOf(const char* text) {
  if (!text) return std::nullopt;
  return platform::Utf8ToUtf16(text);
}

OptionRecord CopyOf(const ConnectorOption& option) {
  OptionRecord record{.id = option.id,
                      .selected = option.selected,
                      .name = CopyOf(option.name),
                      .value_count = std::max(+option.value_count, 0)};
  for (const char* value : ArrayOf(option.values, option.value_count)) record.values.push_back(CopyOf(value));
  return record;
}

std::vector<OptionRecord> CopiesOf(const ConnectorOption* options, int32_t count) {
  std::vector<OptionRecord> copies;
  for (const ConnectorOption& option : ArrayOf(options, count)) copies.push_back(CopyOf(option));
  return copies;
}

bool IsBuffer(const Char* buffer, const int32_t* size) { return buffer && size && *size >= 0; }

// Hosts have always been told a size that is one more than is needed.
[[nodiscard]] Result CopyOptionTextOut(std::u16string_view text, Char* buffer, int32_t* size) {
  const Result result = CopyTextOut(text, buffer, size);
  ++*size;
  return result;
}

[[nodiscard]] Result GiveNumber(uint32_t value, uint32_t* out) {
  if (!out) return SE_E_NULL_POINTER;
  *out = value;
  return kOk;
}

}  // namespace

Result CConnectorOptionImpl::GetId(uint32_t* id) { return GiveNumber(option_.id, id); }

Result CConnectorOptionImpl::GetSelected(uint32_t* selected) { return GiveNumber(option_.selected, selected); }

Result CConnectorOptionImpl::GetValueCount(uint32_t* count) { return GiveNumber(option_.value_count, count); }

Result CConnectorOptionImpl::GetName(Char* buffer, int32_t* size) {
  if (!IsBuffer(buffer, size)) return SE_E_NULL_POINTER;
  if (option_.name) return CopyOptionTextOut(*option_.name, buffer, size);
  // A missing name reads as empty, with the exact size or none.
  return *size == 0 ? SE_E_BUFFER_TOO_SMALL : CopyTextOut(u"", buffer, size);
}

Result CConnectorOptionImpl::GetValue(int32_t index, Char* buffer, int32_t* size) {
  if (index < 0 || !IsBuffer(buffer, size)) return SE_E_NULL_POINTER;
  if (index >= option_.value_count) return SE_E_INDEX_OUT_OF_RANGE;
  if (!InRange(index, option_.values) || !option_.values[index]) return SE_E_INVALID_OBJECT_STATE;
  return CopyOptionTextOut(*option_.values[index], buffer, size);
}

CConnectorOptionsListImpl::CConnectorOptionsListImpl(ConnectorOption* options, int32_t count, bool owned)
    : CConnectorOptionsListImpl(options, count, /*deep_copy=*/false, owned) {}

CConnectorOptionsListImpl::CConnectorOptionsListImpl(ConnectorOption* options, int32_t count, bool deep_copy,
                                                     bool owned) {
  if (deep_copy) {
    // A copy that failed leaves the list empty, which its GetCount tells.
    static_cast<void>(CopyFrom(options, count));
    return;
  }
  const std::unique_ptr<ConnectorOption, FreeOptions> owner(owned ? options : nullptr, FreeOptions{count});
  options_ = CopiesOf(options, count);
}

Result CConnectorOptionsListImpl::CopyFrom(const ConnectorOption* options, int32_t count) {
  if (!options && count > 0) return SE_E_NULL_POINTER;
  options_.clear();
  return Guarded([&] {
    options_ = CopiesOf(options, count);
    return kOk;
  });
}

Result CConnectorOptionsListImpl::GetCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  if (options_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  *count = static_cast<uint32_t>(options_.size());
  return kOk;
}

Result CConnectorOptionsListImpl::GetItem(int32_t index, IConnectorOption** option) {
  return Guarded([&] {
    if (!option || index < 0) return SE_E_NULL_POINTER;
    if (options_.empty()) return SE_E_OBJECT_CREATE_FAILED;
    if (!InRange(index, options_)) return SE_E_INDEX_OUT_OF_RANGE;
    *option = new CConnectorOptionImpl(options_[index]);
    return kOk;
  });
}

}  // namespace zrbond
