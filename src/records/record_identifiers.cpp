// The three fields that identify a record, which hosts read and write as UTF-8 bytes.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text.h"
#include "records/record.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

constexpr std::string_view kUniqueIdName = "_UniqueID";
constexpr std::string_view kRecordIdName = "_RecordID";
constexpr std::string_view kFolderIdName = "_FolderID";

// The "_RecordID" fields of addresses, databases and custom sections have other codes, and cannot be set.
constexpr int32_t kRecordIdMapCodes[] = {17210, 19130, 28010, 24010, 25030};

// Goes by the field's code and not by its name, and takes the first field that has one of the
// codes. A record whose "_RecordID" field has another code can thus be read by GetRecordID, while
// SetRecordID gets null from here and answers SE_E_NOT_FOUND.
CRecordFieldImpl* FindRecordIdField(const CRecordImpl& record) {
  for (const auto& field : record.fields()) {
    const int32_t map_code = field->description().record().MapCode;
    if (std::count(std::begin(kRecordIdMapCodes), std::end(kRecordIdMapCodes), map_code) > 0) return field.get();
  }
  return nullptr;
}

[[nodiscard]] Result GetIdentifier(const CRecordImpl& record, std::string_view name, char* buffer, int32_t* length) {
  if (!buffer || !length || *length <= 0) return SE_E_NULL_POINTER;
  return Guarded([&] {
    const CRecordFieldImpl* field = record.FieldByName(FieldKey(name));
    // Buffer and length keep what the caller put in them here, so kOk alone does not show that a
    // value was written.
    if (!field) return kOk;  // hosts ask every record, whether or not its section has such a field
    if (!field->text()) return SE_E_CODE_15341;

    const std::string text = platform::Utf16ToUtf8(*field->text());
    // The length now tells the value's size in bytes, with no terminator counted, and the old
    // length is kept as the room there is. For a value of 5 bytes, room for 8 gives length 5 and
    // three NULs behind the text; room for 4 also gives length 5, but a buffer of NULs and
    // SE_E_BUFFER_TOO_SMALL.
    const int32_t capacity = std::exchange(*length, static_cast<int32_t>(text.size()));
    std::fill_n(buffer, capacity, '\0');
    if (capacity < *length) return SE_E_BUFFER_TOO_SMALL;
    std::copy(text.begin(), text.end(), buffer);
    return kOk;
  });
}

[[nodiscard]] Result SetIdentifier(CRecordFieldImpl* field, const char* bytes, int32_t length) {
  if (!bytes || length <= 0) return SE_E_NULL_POINTER;
  if (!field) return SE_E_NOT_FOUND;
  // Converted before the field is unlocked, so that an exception from here leaves the lock as it
  // was.
  std::u16string text = platform::Utf8ToUtf16(UpToNul({bytes, static_cast<size_t>(length)}));
  field->SetLocked(kFieldUnlocked);
  const Result result = field->StoreText(std::move(text));
  // The result waits until the field is locked again, so that a text which StoreText refuses
  // leaves it locked too.
  field->SetLocked(kFieldLocked);
  return result;
}

}  // namespace

Result CRecordImpl::GetUniqueID(char* buffer, int32_t* length) {
  return GetIdentifier(*this, kUniqueIdName, buffer, length);
}

Result CRecordImpl::GetRecordID(char* buffer, int32_t* length) {
  return GetIdentifier(*this, kRecordIdName, buffer, length);
}

Result CRecordImpl::GetFolderID(char* buffer, int32_t* length) {
  return GetIdentifier(*this, kFolderIdName, buffer, length);
}

Result CRecordImpl::SetUniqueID(const char* bytes, int32_t length) {
  return Guarded([&] { return SetIdentifier(FieldByName(FieldKey(kUniqueIdName)), bytes, length); });
}

Result CRecordImpl::SetRecordID(const char* bytes, int32_t length) {
  return Guarded([&] { return SetIdentifier(FindRecordIdField(*this), bytes, length); });
}

Result CRecordImpl::SetFolderID(const char* bytes, int32_t length) {
  return Guarded([&] { return SetIdentifier(FieldByName(FieldKey(kFolderIdName)), bytes, length); });
}

}  // namespace zrbond
