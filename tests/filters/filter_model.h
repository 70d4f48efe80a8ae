// Filters and conditions on a small field list, with the English texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "filters/filter.h"
#include "support/table_fixtures/table_fixtures.h"
#include "zrbond/result_codes.h"

namespace zrbond::test {

// The tests name fields by these codes when they create conditions, so each must be unique within
// the list below.
inline constexpr int32_t kCompanyCode = 100;
inline constexpr int32_t kStartCode = 200;
inline constexpr int32_t kBeginCode = 300;
inline constexpr int32_t kCountCode = 400;
inline constexpr int32_t kPrivateCode = 500;
inline constexpr int32_t kAttachmentsCode = 29180;
inline constexpr int32_t kPictureCode = 600;

// The letter sets the type and with it the operators on offer: 'D' dates from 8, 'T' times from
// 15, 'N' numbers from 22, 'B' booleans from 28. 'Y' offers none.
inline SharedFieldRecords SampleFields() {
  return std::make_shared<const std::vector<FieldRecord>>(std::vector<FieldRecord>{
      MakeField({kCompanyCode, "Company"}),
      MakeField({kStartCode, "Start", kGroupHeadItem, 'D'}),
      MakeField({kBeginCode, "Begin", kGroupHeadItem, 'T'}),
      MakeField({kCountCode, "Count", kGroupHeadItem, 'N'}),
      MakeField({kPrivateCode, "Private", kGroupHeadItem, 'B'}),
      MakeField({kAttachmentsCode, "Attachments"}),
      MakeField({kPictureCode, "Picture", kGroupHeadItem, 'Y'}),
  });
}

// No resource library lies there, so the English texts serve.
inline SharedResourcer EnglishTexts() { return std::make_shared<const CResourcer>("/nonexistent folder", 1033); }

// The default argument is evaluated on each call, so a filter gets a field list of its own unless
// the caller passes one to share.
inline std::unique_ptr<CFilterImpl> NewFilter(const SharedFieldRecords& fields = SampleFields()) {
  return std::make_unique<CFilterImpl>(EnglishTexts(), fields);
}

}  // namespace zrbond::test
