// The map codes (FieldRecord::MapCode) that the rules of the map builder name. field_definitions.cpp lists them all.
#pragma once

#include <cstdint>

namespace zrbond::map_code {

// These say nothing about what a field holds, so they are never matched by code.
constexpr int32_t kNone = 0;
constexpr int32_t kApplicationSpecific = 0x4268;
constexpr int32_t kFreeField = 0x4269;

// The free text of an item: one Description, which a connector may also offer split into title and body, and Notes.
struct DescriptionCodes {
  int32_t description;
  int32_t title;
  int32_t body;
  int32_t notes;
};

namespace appointment {
constexpr int32_t kStartDate = 0x427C;
constexpr int32_t kStartTime = 0x4286;
constexpr int32_t kEndDate = 0x4290;
constexpr int32_t kEndTime = 0x429A;
constexpr int32_t kEndDateDaysAfter = 0x42A4;
constexpr int32_t kDuration = 0x42AE;
constexpr int32_t kDurationMultiDay = 0x42B0;
constexpr int32_t kAlarmFlag = 0x42B8;
constexpr int32_t kAlarmDate = 0x42C2;
constexpr int32_t kAlarmTime = 0x42CC;
constexpr int32_t kAlarmDaysBefore = 0x42D6;
constexpr int32_t kAlarmLeadTime = 0x42E0;
constexpr int32_t kAlarmLeadMultiDay = 0x42E2;
constexpr int32_t kFolderGroup = 0x4348;
constexpr int32_t kBillingInfo = 0x4452;
constexpr int32_t kEventType = 0x4475;
constexpr DescriptionCodes kTexts = {0x434E, 0x4358, 0x4362, 0x436C};
}  // namespace appointment

namespace todo {
constexpr int32_t kStartDate = 0x4A38;
constexpr int32_t kStartTime = 0x4A42;
constexpr int32_t kDuration = 0x4A47;
constexpr int32_t kDueDate = 0x4A4C;
constexpr int32_t kDueTime = 0x4A56;
constexpr int32_t kAlarmFlag = 0x4A60;
constexpr int32_t kAlarmDate = 0x4A6A;
constexpr int32_t kAlarmTime = 0x4A74;
constexpr int32_t kCompletedFlag = 0x4A7E;
constexpr int32_t kCompletedDate = 0x4A88;
constexpr int32_t kCompletedTime = 0x4A92;
constexpr int32_t kFolderGroup = 0x4ACE;
constexpr DescriptionCodes kTexts = {0x4B00, 0x4B0A, 0x4B14, 0x4B1E};
}  // namespace todo

namespace address {
constexpr int32_t kCompanyName = 0x5208;
constexpr int32_t kFullName = 0x5212;
constexpr int32_t kLastName = 0x521C;
constexpr int32_t kFirstMiddleName = 0x5226;
constexpr int32_t kFirstName = 0x522B;
constexpr int32_t kMiddleName = 0x5230;
constexpr int32_t kFolderGroup = 0x528A;
constexpr int32_t kBusinessStreet = 0x55F0;
constexpr int32_t kBusinessCity = 0x5640;
constexpr int32_t kHomeStreet = 0x56B8;
constexpr int32_t kHomeCity = 0x5708;

// A postal address is a block of evenly spaced codes, from its Street to its Extra 3.
constexpr int kBlockLength = 15;
constexpr int kBlockStep = 10;
}  // namespace address

namespace note {
constexpr int32_t kFolderGroup = 0x5DD8;
constexpr int32_t kFullText = 0x5DDE;
constexpr int32_t kTitle = 0x5DE8;
constexpr int32_t kBody = 0x5DF2;
}  // namespace note

namespace expense {
constexpr int32_t kDate = 0x61A8;
constexpr int32_t kTime = 0x61B2;
constexpr int32_t kFolderGroup = 0x61D4;
constexpr DescriptionCodes kTexts = {0x61DA, 0x61E4, 0x61EE, 0x61F8};
}  // namespace expense

namespace database {
constexpr int32_t kFolderGroup = 0x65A8;
}  // namespace database

}  // namespace zrbond::map_code
