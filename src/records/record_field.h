// One field of a record: its value, its description and its views.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "peers/field_comparison.h"
#include "peers/record_interfaces.h"
#include "platform/bytes.h"
#include "records/field_layout.h"
#include "runtime/memory/ref_counted.h"

namespace zrbond {

// Asks the comparison library. Without that library all values differ.
FieldValuesDifferFunction ValuesDifferByLibrary;

// One value of a record. Reference-counted; it shares its description and needs nothing else of its record.
class CRecordFieldImpl final : public IPrivRecordField {
 public:
  explicit CRecordFieldImpl(SharedFieldDescription description) : description_(std::move(description)) {}
  // A field that stands alone.
  explicit CRecordFieldImpl(const LegacyFieldDefinition& definition);

  // IConnectorField
  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override { return inner().GetName(buffer, size); }
  [[nodiscard]] Result GetFlags(uint32_t* flags) override { return inner().GetFlags(flags); }
  [[nodiscard]] Result IsMapped(uint32_t* mapped) override { return inner().IsMapped(mapped); }
  [[nodiscard]] Result GetMapCode(uint32_t* code) override { return inner().GetMapCode(code); }
  [[nodiscard]] Result GetType(uint32_t* type) override { return inner().GetType(type); }
  [[nodiscard]] Result GetKind(uint32_t* kind) override { return inner().GetKind(kind); }
  void Release() override { references_.Release(this); }

  // IRecordField
  [[nodiscard]] Result GetText(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetState(uint32_t* state) override;
  [[nodiscard]] Result SetText(const Char* text) override;
  [[nodiscard]] Result GetObject(uint32_t kind, void** view) override;  // field_views.cpp

  // IPrivRecordField
  [[nodiscard]] Result GetLabel(Char* buffer, int32_t* size) override { return inner().GetLabel(buffer, size); }
  [[nodiscard]] Result SetState(uint32_t state) override;
  void SetLocked(uint32_t locked) override { locked_ = locked == kFieldLocked; }
  uint32_t AddRef() override { return references_.Add(); }
  [[nodiscard]] Result SetBinary(const void* bytes, uint32_t size) override;
  [[nodiscard]] Result GetBinary(void* buffer, int32_t* size) override;
  [[nodiscard]] Result SetAttachmentRef(void* transfer, uint32_t kind) override;
  [[nodiscard]] Result GetAttachmentRef(void** transfer, uint32_t* kind) override;
  [[nodiscard]] Result SetTextKind(uint32_t kind) override;
  [[nodiscard]] Result GetTextKind(uint32_t* kind) override;
  int32_t GetItemNo() override { return description_->record().ItemNo; }
  void SetAttribsEx(uint32_t attribs_ex) override { attribs_ex_ = attribs_ex; }

  // The position of the mapped field among the other connector's fields, as the definition gave it: not checked.
  virtual int32_t GetMappedIndex() { return description_->record().map_link; }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CRecordFieldImpl();

  // Whether both fields have a text, or both a recurrence, and `differ` finds no difference. Fields without a value and
  // other binary values never match. (field_comparison.cpp)
  bool FieldValuesMatch(const CRecordFieldImpl& other,
                        FieldValuesDifferFunction* differ = &ValuesDifferByLibrary) const;

  // The same values as above, without the buffers.
  const FieldDescription& description() const { return *description_; }
  uint32_t state() const { return state_; }
  const std::optional<std::u16string>& text() const { return text_; }
  ByteSpan binary() const { return binary_ ? ByteSpan(*binary_) : ByteSpan(); }
  [[nodiscard]] Result StoreText(std::u16string text);
  // As StoreText of the first `kept` characters of the text followed by `tail`, without copying those characters: for
  // a view that writes its text again after each small change. Needs a text of at least `kept` characters.
  [[nodiscard]] Result ReplaceTextEnd(size_t kept, std::u16string_view tail);
  // Changes with every text stored, so that a view can tell whether the text is still the one it wrote.
  uint64_t text_version() const { return text_version_; }
  void StoreBinary(Bytes bytes) { binary_ = std::make_unique<Bytes>(std::move(bytes)); }

 private:
  static constexpr uint32_t kInitialTextKind = 1;

  IPrivConnectorField& inner() const { return description_->connector_field(); }
  void ReleaseTransfer();

  SharedFieldDescription description_;
  std::optional<std::u16string> text_;
  uint64_t text_version_ = 0;
  std::unique_ptr<Bytes> binary_;  // few fields have one, and the others should not pay for it
  void* transfer_ = nullptr;
  uint32_t transfer_kind_ = kConnectorTransfer;
  RefCount references_;
  uint32_t state_ = kFieldStateNone;
  uint32_t attribs_ex_ = 0;  // kept here because the description is shared
  uint32_t text_kind_ = kInitialTextKind;
  bool locked_ = false;
};

// A list can hold millions of fields. This leaves room for the record's pointer and the allocator's own words.
static_assert(sizeof(CRecordFieldImpl) <= 128);

}  // namespace zrbond
