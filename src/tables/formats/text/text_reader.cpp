#include "tables/formats/text/text_reader.h"

#include "tables/text_utilities.h"

namespace zrbond {

std::optional<RecordLine> TextReader::OptionalLine(std::string_view key) {
  if (refused_) return std::nullopt;
  std::optional<std::string> value = source_.Take(key);
  if (!value) return std::nullopt;
  return RecordLine(*this, std::move(*value));
}

RecordLine TextReader::Line(std::string_view key, std::string_view name) {
  if (std::optional<RecordLine> line = OptionalLine(key)) return std::move(*line);
  Refuse("***ERROR: Expected " + std::string(name.empty() ? key : name) + " record");
  return {*this, ""};
}

void TextReader::Refuse(const std::string& message) {
  Note(kTableLogError, message);
  refused_ = true;
}

void TextReader::Require(bool condition, std::string_view fault) {
  if (!condition) Refuse("***ERROR: " + std::string(fault));
}

void TextReader::Note(int level, const std::string& message) const {
  if (!refused_) Report(log_, level, message);
}

TableError TextReader::CheckStored(TableError error, const std::string& action) const {
  if (error != kTableOk) Note(kTableLogError, "***ERROR: code " + std::to_string(NumberOf(error)) + ' ' + action);
  return error;
}

void TextReader::WarnTruncated(std::string_view name, std::string_view kind) const {
  Note(kTableLogWarning, "***ERROR: " + std::string(kind) + ' ' + std::string(name) + " truncated");
}

std::string_view RecordLine::Rest() const {
  return HasMore() ? std::string_view(text_).substr(position_) : std::string_view();
}

std::string_view RecordLine::Text(std::string_view name) {
  const std::string_view rest = Rest();
  const std::string_view value = rest.substr(0, rest.find(','));
  position_ += value.size() + 1;
  if (value.empty() && !name.empty()) reader_->Refuse("***ERROR: Missing " + std::string(name));
  return value;
}

int32_t RecordLine::Decimal(std::string_view name) { return TextToInt(Text(name)); }

int16_t RecordLine::Short(std::string_view name) { return static_cast<int16_t>(Decimal(name)); }

int16_t RecordLine::ShortUpTo(int16_t limit, std::string_view name, bool required) {
  const int16_t value = Short(required ? name : std::string_view());
  if (value > limit) reader_->Refuse("***ERROR: Invalid " + std::string(name));
  return value;
}

uint32_t RecordLine::Hexadecimal(std::string_view name) { return static_cast<uint32_t>(HexTextToInt(Text(name))); }

}  // namespace zrbond
