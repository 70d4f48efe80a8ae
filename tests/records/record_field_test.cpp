/*
 * Checks one record field through its own calls: a field is made from a sample definition, given a
 * text, binary value or attachment, and asked for it again. The reading calls take the buffer's
 * capacity in the size and, if it is too small, put the needed size there, so each call depends on
 * what the one before left in the same variable.
 */
#include "records/record_field.h"

#include <gtest/gtest.h>

#include "connectors/fields/connector_field.h"
#include "records/history_transfer.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

// The definition sits in a temporary that ends with this statement, so the field has to take what
// it needs while it is constructed.
RefPtr<CRecordFieldImpl> FieldOf(const SampleField& field = {"Note", "Notes"}) {
  return MakeRef<CRecordFieldImpl>(DefinitionsOf<LegacyFieldDefinition>({field}).front());
}

// Does not delete itself at zero, so it can live on the stack and its count can still be read
// after the last release.
class CountingTransfer final : public IHistoryTransfer {
 public:
  [[nodiscard]] Result Open(const char*, const char*) override { return E_NOTIMPL; }
  [[nodiscard]] Result Read(uint32_t*, void*) override { return E_NOTIMPL; }
  [[nodiscard]] Result Rewind() override { return E_NOTIMPL; }
  [[nodiscard]] Result Close() override { return E_NOTIMPL; }
  uint32_t AddRef() override { return ++references; }
  uint32_t Release() override { return --references; }

  uint32_t references = 1;
};

TEST(RecordFieldTest, TellsNoTextFromAnEmptyOneAndAnswersSizeQueries) {
  const auto field = FieldOf();
  int32_t size = 0;
  EXPECT_EQ(field->GetText(nullptr, &size), SE_E_CODE_15341);
  ASSERT_EQ(field->SetText(u""), kOk);
  EXPECT_EQ(FieldText(*field), u"");

  ASSERT_EQ(field->SetText(u"abc"), kOk);
  EXPECT_EQ(field->SetText(nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(field->GetText(nullptr, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 4);
  // The size is now 4, three characters and the terminator, so the capacity is enough and the null
  // buffer is what gets refused.
  EXPECT_EQ(field->GetText(nullptr, &size), SE_E_NULL_POINTER);
  EXPECT_EQ(FieldText(*field), u"abc");
}

TEST(RecordFieldTest, KeepsItsBinaryValueApartFromTextAndLock) {
  const auto field = FieldOf();
  // Starts above zero so that the 0 below must have been written. Unlike a text that was not set,
  // an absent binary value is no error.
  int32_t size = 5;
  EXPECT_EQ(field->GetBinary(nullptr, &size), kOk);
  EXPECT_EQ(size, 0);

  ASSERT_EQ(field->SetText(u"text"), kOk);
  field->SetLocked(kFieldLocked);
  ASSERT_EQ(field->SetBinary("first", 5), kOk);
  ASSERT_EQ(field->SetBinary("2nd", 3), kOk);
  EXPECT_EQ(field->SetBinary(nullptr, 1), SE_E_NULL_POINTER);

  EXPECT_EQ(field->GetBinary(nullptr, &size), SE_E_BUFFER_TOO_SMALL);
  // No terminator is counted, and the refused null call has left the three bytes of "2nd" in
  // place.
  EXPECT_EQ(size, 3);
  EXPECT_EQ(field->GetBinary(nullptr, &size), SE_E_NULL_POINTER);
  char buffer[] = "????";
  EXPECT_EQ(field->GetBinary(buffer, &size), kOk);
  EXPECT_STREQ(buffer, "2nd?");
  EXPECT_EQ(FieldText(*field), u"text");
}

TEST(RecordFieldTest, OwnsAHistoryTransferButOnlyBorrowsAConnectors) {
  CountingTransfer borrowed;
  CountingTransfer replaced;
  CountingTransfer last;
  auto field = FieldOf();
  ASSERT_EQ(field->SetAttachmentRef(&borrowed, kConnectorTransfer), kOk);
  ASSERT_EQ(field->SetAttachmentRef(&replaced, kHistoryTransfer), kOk);
  ASSERT_EQ(field->SetAttachmentRef(&last, 2), kOk);
  // Replacing a connector's transfer leaves its count at 1; replacing a history transfer gives up
  // the reference that the field had taken over, from 1 to 0.
  EXPECT_EQ(borrowed.references, 1U);
  EXPECT_EQ(replaced.references, 0U);

  void* transfer = nullptr;
  uint32_t kind = 0;
  EXPECT_EQ(field->GetAttachmentRef(&transfer, &kind), kOk);
  EXPECT_EQ(transfer, &last);
  EXPECT_EQ(kind, 2U);
  // Reading the attachment adds no reference, so the caller has none to give back.
  EXPECT_EQ(last.references, 1U);

  field = nullptr;
  EXPECT_EQ(last.references, 0U);
}

TEST(RecordFieldTest, DescribesItselfByItsDefinitionAndKeepsItsTextKind) {
  const SampleField sample{.label = "Note", .name = "Notes", .type = 'D', .map_code = 17020, .mapped_index = 3};
  const LegacyFieldDefinition definition = DefinitionsOf<LegacyFieldDefinition>({sample}).front();
  const auto field = MakeRef<CRecordFieldImpl>(definition);
  CConnectorFieldImpl plain(definition);  // what the connector's own field says of the same definition

  Char label[16] = {};
  int32_t size = 16;
  ASSERT_EQ(field->GetLabel(label, &size), kOk);
  EXPECT_EQ(std::u16string(label), u"Note");
  uint32_t mapped = 9;
  EXPECT_EQ(field->IsMapped(&mapped), kOk);
  EXPECT_EQ(mapped, 1u);
  const auto unmapped = FieldOf({.label = "Other", .mapped_index = 0x4000});
  EXPECT_EQ(unmapped->IsMapped(&mapped), kOk);
  EXPECT_EQ(mapped, 0u);
  // The start values differ, so the comparison fails if neither call writes.
  uint32_t kind = 9;
  uint32_t expected_kind = 8;
  EXPECT_EQ(field->GetKind(&kind), plain.GetKind(&expected_kind));
  EXPECT_EQ(kind, expected_kind);

  EXPECT_EQ(field->SetTextKind(2), kOk);
  EXPECT_EQ(field->GetTextKind(&kind), kOk);
  EXPECT_EQ(kind, 2u);
}

TEST(RecordFieldTest, RefusesAViewThatItsTypeDoesNotOffer) {
  for (const char type : {'D', 'A', 'X'}) {
    const auto field = FieldOf({.label = "Label", .name = "Name", .type = type});
    // Goes one kind beyond the formatted text view, so a value past the range is refused as well.
    for (uint32_t kind = kFieldViewRecurrence; kind <= kFieldViewFormattedText + 1; ++kind) {
      void* view = nullptr;
      EXPECT_EQ(field->GetObject(kind, &view), SE_E_CODE_15353) << type << kind;
    }
  }
  void* view = nullptr;
  EXPECT_EQ(FieldOf({.label = "_repBasic", .type = 0})->GetObject(kFieldViewRecipients, &view), SE_E_CODE_15353);
}

}  // namespace
}  // namespace zrbond::test
