/*
 * Links the fields of two lists by what their map codes mean, with a set of rules for each section
 * type that ApplySectionRules selects. The rules walk list x and look for partners in list y; a
 * rule that has a direction is run again on the reversed pair. Their order matters, because a
 * field linked by an earlier rule is no longer free for a later one: equal codes go before
 * alternatives, and database keys before data fields. Failed links are at most logged, but a
 * failure of the description rules is returned for to-dos and expenses.
 */
#include "tables/maps/section_rules.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "runtime/log/logging.h"
#include "tables/maps/description_rules.h"
#include "tables/maps/map_codes.h"

namespace zrbond {
namespace {

namespace address = map_code::address;
namespace appointment = map_code::appointment;
namespace expense = map_code::expense;
namespace note = map_code::note;
namespace todo = map_code::todo;

constexpr LogSource kAppointmentLog("mapappt");
constexpr LogSource kTodoLog("maptodo");
constexpr LogSource kAddressLog("mapaddr");

// The codes that LinkAppointmentTimes links to an equal code. Folder groups and description texts
// are missing here because they have steps of their own.
constexpr int32_t kAppointmentTimes[] = {
    appointment::kStartDate,         appointment::kStartTime,        appointment::kEndDate,
    appointment::kEndTime,           appointment::kEndDateDaysAfter, appointment::kDuration,
    appointment::kDurationMultiDay,  appointment::kAlarmFlag,        appointment::kAlarmDate,
    appointment::kAlarmTime,         appointment::kAlarmDaysBefore,  appointment::kAlarmLeadTime,
    appointment::kAlarmLeadMultiDay,
};

// Another way of stating the same moment. The alternatives of one code stand in order of preference.
struct Alternative {
  int32_t code;
  int32_t other_code;
};

// Listed in both directions, since x may hold either form. An end time tries kDurationMultiDay
// before kDuration, so swapping two rows with the same first code changes which partner wins.
constexpr Alternative kAppointmentAlternatives[] = {
    {appointment::kEndDate, appointment::kEndDateDaysAfter},
    {appointment::kEndTime, appointment::kDurationMultiDay},
    {appointment::kEndTime, appointment::kDuration},
    {appointment::kEndDateDaysAfter, appointment::kEndDate},
    {appointment::kDuration, appointment::kDurationMultiDay},
    {appointment::kDuration, appointment::kEndTime},
    {appointment::kDurationMultiDay, appointment::kDuration},
    {appointment::kDurationMultiDay, appointment::kEndTime},
    {appointment::kAlarmDate, appointment::kAlarmDaysBefore},
    {appointment::kAlarmTime, appointment::kAlarmLeadMultiDay},
    {appointment::kAlarmTime, appointment::kAlarmLeadTime},
    {appointment::kAlarmDaysBefore, appointment::kAlarmDate},
    {appointment::kAlarmLeadTime, appointment::kAlarmLeadMultiDay},
    {appointment::kAlarmLeadTime, appointment::kAlarmTime},
    {appointment::kAlarmLeadMultiDay, appointment::kAlarmLeadTime},
    {appointment::kAlarmLeadMultiDay, appointment::kAlarmTime},
};

void LogAppointmentField(const FieldList& list, size_t index) {
  static_cast<void>(kAppointmentLog.ErrorSL(std::string(FixedText(list.fields[index].Name)), list.head.APP,
                                            kMapBuildFailed));  // logged only
}

void LinkAppointmentTimes(ListPair lists) {
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    const int32_t code = lists.x.fields[index].MapCode;
    if (IsLinked(lists.x.fields[index]) || std::ranges::count(kAppointmentTimes, code) == 0) continue;
    // The start date has no row in kAppointmentAlternatives, so a failure here is final and is
    // logged. Most other codes get a second chance there.
    if (!lists.LinkToCode(index, code) && code == appointment::kStartDate) LogAppointmentField(lists.x, index);
  }
}

void LinkAppointmentAlternatives(ListPair lists) {
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    for (const Alternative& alternative : kAppointmentAlternatives) {
      // The scan goes on after a link is made and does not test IsLinked, so it is left to
      // LinkToCode to keep the preferred partner.
      if (alternative.code == lists.x.fields[index].MapCode) lists.LinkToCode(index, alternative.other_code);
    }
  }
}

void LinkAppointmentFolderGroups(ListPair lists) {
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    if (lists.x.fields[index].MapCode != appointment::kFolderGroup) continue;
    // A folder group that an earlier step has already linked is logged, and the link to its own
    // code is still tried.
    if (IsLinked(lists.x.fields[index])) LogAppointmentField(lists.x, index);
    lists.LinkToCode(index, appointment::kFolderGroup);
  }
}

void ApplyAppointmentRules(ListPair lists) {
  // The whole list is matched by equal codes before any alternative is tried. If x has an end time
  // and a duration and y has just a duration, the two durations pair; in a single pass, an end
  // time standing first in x could have claimed it.
  LinkAppointmentTimes(lists);
  LinkAppointmentAlternatives(lists);
  // An appointment is still worth synchronizing without its description.
  if (const TableError error = ApplyDescriptionRules(appointment::kTexts, lists); error != kTableOk) {
    static_cast<void>(kAppointmentLog.Error(error));  // logged only
  }
  LinkAppointmentFolderGroups(lists);
}

bool HasTodoDate(const FieldList& list) { return HasCode(list, todo::kStartDate) || HasCode(list, todo::kDueDate); }

TableError ApplyTodoRules(ListPair lists) {
  lists.LinkSameCodes(
      {todo::kAlarmFlag, todo::kCompletedFlag, todo::kCompletedDate, todo::kCompletedTime, todo::kFolderGroup});
  // A start date on one side and a due date on the other are enough to pass. When either list has
  // neither, the times, the alarm date and the duration stay unlinked as well, but the links made
  // above remain and the description rules still run.
  if (HasTodoDate(lists.x) && HasTodoDate(lists.y)) {
    lists.LinkSameCodes({todo::kDueDate, todo::kDueTime, todo::kStartDate, todo::kStartTime, todo::kAlarmDate,
                         todo::kAlarmTime, todo::kDuration});
  } else {
    kTodoLog.ErrorSL("Unable to classify Todo date fields", lists.x.head.APP, lists.y.head.APP);
  }
  return ApplyDescriptionRules(todo::kTexts, lists);
}

// Whether of the two codes x has only the first and y only the second.
bool SplitBetween(ListPair lists, int32_t x_code, int32_t y_code) {
  // A list with both codes fails the test: it can tell the two apart, so linking one to the other
  // would mix them up.
  return HasCode(lists.x, x_code) && !HasCode(lists.x, y_code) && HasCode(lists.y, y_code) && !HasCode(lists.y, x_code);
}

// Two connectors that keep one postal address each exchange it, whatever they call it.
void LinkBusinessToHomeAddress(ListPair lists) {
  // The cities alone decide for the whole block.
  if (!SplitBetween(lists, address::kBusinessCity, address::kHomeCity)) return;
  for (int line = 0; line < address::kBlockLength; ++line) {
    const int step = line * address::kBlockStep;
    lists.LinkCodes(address::kBusinessStreet + step, address::kHomeStreet + step);
  }
}

void LinkFirstToFirstMiddleName(ListPair lists, const char* failure_text) {
  if (!SplitBetween(lists, address::kFirstName, address::kFirstMiddleName)) return;
  if (!lists.LinkCodes(address::kFirstName, address::kFirstMiddleName)) {
    static_cast<void>(kAddressLog.ErrorS(failure_text, kMapBuildFailed));  // logged only
  }
}

void ApplyAddressRules(ListPair lists) {
  lists.LinkSameCodes({address::kCompanyName, address::kFullName, address::kLastName, address::kFirstMiddleName,
                       address::kFirstName, address::kMiddleName, address::kFolderGroup});
  LinkBusinessToHomeAddress(lists);
  // Covers a home address in the source and a business address in the target. At most one of the
  // two calls acts, because SplitBetween cannot hold in both directions.
  LinkBusinessToHomeAddress(lists.Reversed());
  LinkFirstToFirstMiddleName(lists, "Source First to Target First/Middle");
  LinkFirstToFirstMiddleName(lists.Reversed(), "Target First to Source First/Middle");
}

TableError ApplyExpenseRules(ListPair lists) {
  lists.LinkSameCodes({expense::kDate, expense::kTime, expense::kFolderGroup});
  return ApplyDescriptionRules(expense::kTexts, lists);
}

void LinkDatabaseKeys(FieldDefinitionSelection* selection, ListPair lists) {
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    const int32_t code = lists.x.fields[index].MapCode;
    // The folder group is accepted by its code, whatever its definition says; the other fields
    // need the key flag.
    if (code == map_code::database::kFolderGroup || HasDefinitionFlag(selection, code, kDefinitionKeyField)) {
      lists.LinkToCode(index, code);
    }
  }
}

// The number of a data field means nothing to another database, so they pair in list order.
void PairDatabaseDataFields(FieldDefinitionSelection* selection, ListPair lists) {
  const auto is_unlinked_data = [selection](const FieldRecord& field) {
    return !IsLinked(field) && HasDefinitionFlag(selection, field.MapCode, kDefinitionDataField);
  };
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    if (!is_unlinked_data(lists.x.fields[index])) continue;
    // Finds the first data field of y that is still free, so each link moves the search on to the
    // next one. With data fields 3, 4 and 5 in x and 7 and 8 in y, 3 pairs with 7 and 4 with 8;
    // then nothing is free and 5 stays unlinked.
    const auto partner = FindField(lists.y, is_unlinked_data);
    if (!partner) return;
    lists.Link(index, *partner);
  }
}

}  // namespace

TableError ApplySectionRules(FieldDefinitionSelection* selection, ListPair lists) {
  switch (selection->section_type) {
    case kSectionTypeAppointments:
      ApplyAppointmentRules(lists);
      return kTableOk;
    case kSectionTypeDatabases:
      LinkDatabaseKeys(selection, lists);
      PairDatabaseDataFields(selection, lists);
      return kTableOk;
    case kSectionTypeAddresses:
      ApplyAddressRules(lists);
      return kTableOk;
    case kSectionTypeTodos:
      return ApplyTodoRules(lists);
    case kSectionTypeNotes:
      lists.LinkSameCodes({note::kFolderGroup, note::kFullText, note::kTitle, note::kBody});
      return kTableOk;
    case kSectionTypeExpenses:
      return ApplyExpenseRules(lists);
    // A section type without rules is no failure; its lists stay as they came.
    default:
      return kTableOk;
  }
}

}  // namespace zrbond
