// Stands in for the attendee library: keeps attendees as sets of properties and reads and writes the text form that
// README.md describes.
#include "peers/attendee_library.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/memory.h"
#include "runtime/log/logging.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

constexpr LogSource kLog("Attendees");
constexpr int32_t kLastProperty = kAttendeeAddressType;
constexpr char16_t kLinePrefix = u'A';

using PropertyValue = std::variant<int16_t, uint32_t, std::u16string>;
using Properties = std::map<int32_t, PropertyValue>;

VariantType TypeOf(int32_t property) {
  if (property == kAttendeeFlag) return kVariantBoolean;
  if (property == kAttendeeType || property == kAttendeeState) return kVariantUnsigned;
  return kVariantText;
}

template <typename Call>
[[nodiscard]] Result Guarded(Call call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

class Attendee final : public IAttendee {
 public:
  Attendee() = default;
  explicit Attendee(Properties properties) : properties_(std::move(properties)) {}

  // Slots of the real library's that the library never calls.
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly0() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly1() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly3() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly4() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly5() override { return E_NOTIMPL; }

  void ZRBOND_STDCALL Release() override { delete this; }

  [[nodiscard]] Result ZRBOND_STDCALL GetProperty(int32_t property, Variant* value) override {
    if (!value) return E_POINTER;
    *value = {};
    const auto found = properties_.find(property);
    if (found == properties_.end()) return E_FAIL;
    value->type = TypeOf(property);
    if (const auto* boolean = std::get_if<int16_t>(&found->second)) value->boolean = *boolean;
    if (const auto* number = std::get_if<uint32_t>(&found->second)) value->number = *number;
    if (const auto* text = std::get_if<std::u16string>(&found->second)) {
      value->text = platform::AllocateBasicString(*text);
      if (!value->text) {
        value->type = kVariantEmpty;
        return E_OUTOFMEMORY;
      }
    }
    return kOk;
  }

  [[nodiscard]] Result ZRBOND_STDCALL SetProperty(int32_t property, const Variant* value) override {
    if (!value) return E_POINTER;
    if (property < 0 || property > kLastProperty || value->type != TypeOf(property)) return E_INVALIDARG;
    return Guarded([&] {
      switch (value->type) {
        case kVariantBoolean:
          properties_[property] = value->boolean;
          break;
        case kVariantUnsigned:
          properties_[property] = value->number;
          break;
        default:
          properties_[property] = std::u16string(value->text ? value->text : u"");
          break;
      }
      return kOk;
    });
  }

  const Properties& properties() const { return properties_; }
  void set_properties(const Properties& properties) { properties_ = properties; }

 private:
  Properties properties_;
};

// What a backslash stands before in a stored text, and what it stands for; the writer and the reader share it.
struct Escape {
  char16_t raw;
  char16_t code;
};
constexpr Escape kEscapes[] = {{u'\\', u'\\'}, {u';', u';'}, {u'\n', u'n'}, {u'\r', u'r'}};

// Writing.

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  for (const char16_t unit : text) {
    const auto* escape = std::ranges::find(kEscapes, unit, &Escape::raw);
    if (escape != std::end(kEscapes)) {
      out += u'\\';
      out += escape->code;
    } else {
      out += unit;
    }
  }
}

template <typename Number>
void AppendNumber(std::u16string& out, Number number) {
  const std::string digits = std::to_string(number);
  out.append(digits.begin(), digits.end());
}

std::u16string FormatLine(const Properties& properties) {
  std::u16string line(1, kLinePrefix);
  for (const auto& [property, value] : properties) {
    line += u';';
    AppendNumber(line, property);
    line += u'=';
    if (const auto* boolean = std::get_if<int16_t>(&value)) AppendNumber(line, *boolean);
    if (const auto* number = std::get_if<uint32_t>(&value)) AppendNumber(line, *number);
    if (const auto* text = std::get_if<std::u16string>(&value)) AppendEscaped(line, *text);
  }
  return line;
}

// Reading.

template <typename Number>
std::optional<Number> ParseNumber(std::u16string_view text) {
  std::string digits;
  for (const char16_t unit : text) {
    if (unit > 0x7F) return std::nullopt;
    digits += static_cast<char>(unit);
  }
  Number number{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return number;
}

// Cuts the next field off `rest`, up to a semicolon that is not escaped, and undoes the escapes.
std::optional<std::u16string> TakeField(std::u16string_view& rest) {
  std::u16string field;
  while (!rest.empty() && rest.front() != u';') {
    char16_t unit = rest.front();
    rest.remove_prefix(1);
    if (unit == u'\\') {
      if (rest.empty()) return std::nullopt;
      const auto* escape = std::ranges::find(kEscapes, rest.front(), &Escape::code);
      if (escape == std::end(kEscapes)) return std::nullopt;
      unit = escape->raw;
      rest.remove_prefix(1);
    }
    field += unit;
  }
  return field;
}

std::optional<Properties> ParseLine(std::u16string_view line) {
  if (line.empty() || line.front() != kLinePrefix) return std::nullopt;
  line.remove_prefix(1);
  Properties properties;
  while (!line.empty()) {
    if (line.front() != u';') return std::nullopt;
    line.remove_prefix(1);
    const size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) return std::nullopt;
    const std::optional<int32_t> property = ParseNumber<int32_t>(line.substr(0, equals));
    if (!property || *property < 0 || *property > kLastProperty) return std::nullopt;
    line.remove_prefix(equals + 1);
    std::optional<std::u16string> text = TakeField(line);
    if (!text) return std::nullopt;
    if (TypeOf(*property) == kVariantText) {
      properties[*property] = std::move(*text);
      continue;
    }
    if (TypeOf(*property) == kVariantBoolean) {
      const std::optional<int16_t> boolean = ParseNumber<int16_t>(*text);
      if (!boolean) return std::nullopt;
      properties[*property] = *boolean;
      continue;
    }
    const std::optional<uint32_t> number = ParseNumber<uint32_t>(*text);
    if (!number) return std::nullopt;
    properties[*property] = *number;
  }
  return properties;
}

class AttendeeList final : public IAttendeeList {
 public:
  // Slots of the real library's that the library never calls.
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly0() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly1() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly8() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly10() override { return E_NOTIMPL; }
  [[nodiscard]] Result ZRBOND_STDCALL LibraryOnly11() override { return E_NOTIMPL; }

  void ZRBOND_STDCALL Release() override { delete this; }

  [[nodiscard]] Result ZRBOND_STDCALL GetTextLength(int32_t* length) override {
    if (!length) return E_POINTER;
    return Guarded([&] {
      *length = static_cast<int32_t>(Text().size());
      return kOk;
    });
  }

  // `text` has room for the length that GetTextLength gave, and a terminator.
  [[nodiscard]] Result ZRBOND_STDCALL GetText(char16_t* text) override {
    if (!text) return E_POINTER;
    return Guarded([&] {
      const std::u16string whole = Text();
      *std::copy(whole.begin(), whole.end(), text) = u'\0';
      return kOk;
    });
  }

  [[nodiscard]] Result ZRBOND_STDCALL Parse(const char16_t* text) override {
    if (!text) return E_POINTER;
    return Guarded([&] {
      std::vector<Properties> attendees;
      int32_t line_number = 0;
      for (std::u16string_view rest = text; !rest.empty();) {
        const size_t end = std::min(rest.find(u'\n'), rest.size());
        std::u16string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        ++line_number;
        if (line.ends_with(u'\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        std::optional<Properties> properties = ParseLine(line);
        if (!properties) {
          // The number alone: the line holds a person's details.
          kLog.ErrorSL("An attendee text has a line that cannot be read", line_number, E_INVALIDARG);
          return E_INVALIDARG;
        }
        attendees.push_back(std::move(*properties));
      }
      attendees_ = std::move(attendees);
      return kOk;
    });
  }

  [[nodiscard]] Result ZRBOND_STDCALL GetCount(int32_t* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<int32_t>(attendees_.size());
    return kOk;
  }

  [[nodiscard]] Result ZRBOND_STDCALL GetAttendee(int32_t index, IAttendee* attendee) override {
    if (!attendee) return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= attendees_.size()) return E_INVALIDARG;
    return Guarded([&] {
      static_cast<Attendee*>(attendee)->set_properties(attendees_[index]);
      return kOk;
    });
  }

  [[nodiscard]] Result ZRBOND_STDCALL Append(IAttendee* attendee) override {
    if (!attendee) return E_POINTER;
    return Guarded([&] {
      attendees_.push_back(static_cast<Attendee*>(attendee)->properties());
      return kOk;
    });
  }

  [[nodiscard]] Result ZRBOND_STDCALL NewAttendee(IAttendee** attendee) override {
    if (!attendee) return E_POINTER;
    *attendee = new (std::nothrow) Attendee;
    return *attendee ? kOk : E_OUTOFMEMORY;
  }

 private:
  std::u16string Text() const {
    std::u16string text;
    for (const Properties& attendee : attendees_) {
      if (!text.empty()) text += u'\n';
      text += FormatLine(attendee);
    }
    return text;
  }

  std::vector<Properties> attendees_;
};

}  // namespace

ZRBOND_EXPORT IAttendeeList* ZRBOND_STDCALL createAttendeeList() { return new (std::nothrow) AttendeeList; }
static_assert(std::is_same_v<decltype(createAttendeeList), CreateAttendeeListFunction>);

ZRBOND_EXPORT IAttendee* ZRBOND_STDCALL createAttendee() { return new (std::nothrow) Attendee; }
static_assert(std::is_same_v<decltype(createAttendee), CreateAttendeeFunction>);

}  // namespace zrbond::standin
