// Hosts and the outside modules reach every object by the number of its virtual slot, and the library reaches theirs
// the same way. This table holds each numbered slot, and the test compares it with the slot that the compiler gives the
// operation, so that an operation moved in a header or class, or a virtual destructor added ahead of one, fails here.
//
// A numbered destructor slot is a plain virtual Destroy that deletes the object: a C++ virtual destructor takes two
// slots with GCC, and neither of them is one that a caller could use by number.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "connectors/descriptions/connector_info.h"
#include "connectors/descriptions/connector_list.h"
#include "connectors/fields/priv_connector_field.h"
#include "engine/queries/user_list.h"
#include "engine/run/connector_data_access.h"
#include "engine/sync_engine.h"
#include "filters/compiled_filter.h"
#include "peers/attachment_library.h"
#include "peers/attachment_transfer.h"
#include "peers/attendee_library.h"
#include "peers/callback_data.h"
#include "peers/field_value_match.h"
#include "peers/record_interfaces.h"
#include "records/attachments/attachment.h"
#include "records/attachments/attachments.h"
#include "records/attachments/formatted_text.h"
#include "records/attendees/attendee_info.h"
#include "records/attendees/attendees_view.h"
#include "records/dates/date_range.h"
#include "records/dates/date_time.h"
#include "records/dates/date_time_list.h"
#include "records/recipients/recipient.h"
#include "records/recipients/recipients_view.h"
#include "records/record.h"
#include "records/record_field.h"
#include "records/record_list.h"
#include "records/section/section_data.h"
#include "records/section/summary_settings.h"
#include "results/attachments/attachments_manager_interface.h"
#include "results/attachments/summary_attachments_manager.h"
#include "results/callbacks/confirmation_data.h"
#include "results/callbacks/conflict_resolution_data.h"
#include "results/outcome/conflict_field.h"
#include "results/outcome/sync_conflict.h"
#include "results/outcome/sync_result.h"
#include "results/outcome/sync_status.h"
#include "results/outcome/sync_summary.h"
#include "valuemaps/field_value_list.h"
#include "valuemaps/fixed_list_values_manager.h"
#include "zrbond/zrbond.h"

namespace zrbond {
namespace {

// Lies below the real slot numbers, which start at 0, so a row whose operation is no longer
// virtual fails against any number it expects instead of passing by chance.
constexpr int kNotVirtual = -1;

// The slot of a virtual operation in the first table of its class. With the C++ ABI of GCC and Clang, a pointer to a
// virtual member function holds 1 + the operation's byte offset in the table, followed by the adjustment of `this`,
// which is 0 for an operation of the first table.
template <typename Member>
int SlotOf(Member member) {
  // Mirrors the two words of such a pointer, so the members must keep their order and their size.
  // For slot 3 in a table of 8-byte entries, the first word holds 25.
  struct Representation {
    uintptr_t function;
    ptrdiff_t adjustment;
  };
  // The copy below reads sizeof raw bytes from the argument and would run past the end of a
  // smaller one. A static member function or a data member gives a pointer of one word, so a row
  // that names one is refused while compiling.
  static_assert(sizeof(Member) == sizeof(Representation));
  Representation raw;
  // The language has no cast from a pointer to member to an integer, so the bytes are copied out.
  // This needs neither an object nor a call, which lets the tables name pure virtual operations.
  std::memcpy(&raw, &member, sizeof raw);
  // The pointer to an ordinary member function holds its address, which is even because of the
  // compiler's alignment, so the low bit tells the two kinds apart. A nonzero adjustment would
  // mean that the offset counts from the table of another base, and the number would be of no use
  // to a caller of the first table.
  if ((raw.function & 1) == 0 || raw.adjustment != 0) return kNotVirtual;
  // Taking off the 1 leaves the byte offset, and each entry is one pointer wide. With 8-byte
  // pointers slot 49 is held as 393, and (393 - 1) / 8 gives 49 again.
  return static_cast<int>((raw.function - 1) / sizeof(void*));
}

// Opens the protected Destroy of an interface, which only its Release may call, to a pointer to member.
template <typename Interface>
struct Opened : Interface {
  using Interface::Destroy;
};

// One row: the number that callers rely on, written by hand, beside the one that the compiler
// gave. The macros fill the members by position, so the order here must match theirs. Both texts
// are string literals and need no owner.
struct Slot {
  const char* type;
  const char* operation;
  int expected;
  int actual;
};

// The name serves both as text and as code, so an operation that is renamed or removed stops the
// build instead of failing a test. It must be accessible and have a single overload, or the
// template could not tell which member is meant. For an inherited operation the pointer belongs to
// the class that declares it, and the number counts in that class's table.
#define SLOT(Type, Operation, number) {#Type, #Operation, number, SlotOf(&Type::Operation)}
// The deleting destructor: of an interface, where it is protected, and of a class.
#define INTERFACE_DESTRUCTOR(Type, number) {#Type, "deleting destructor", number, SlotOf(&Opened<Type>::Destroy)}
// Works only where Destroy is public. In the tables its number is one above the row before it,
// which also proves that the class adds no virtual operation ahead of Destroy that lacks a row of
// its own.
#define CLASS_DESTRUCTOR(Type, number) {#Type, "deleting destructor", number, SlotOf(&Type::Destroy)}

// Goes on after a mismatch. An operation added or taken out shifts those declared after it in the
// same table, so one edit often gives a run of failures, and the first failing row of a type
// points to the place of the edit.
void ExpectSlots(const std::vector<Slot>& slots) {
  for (const Slot& slot : slots) {
    EXPECT_EQ(slot.actual, slot.expected) << slot.type << "::" << slot.operation;
  }
}

// Proves SlotOf on small types whose layout is known. If this test fails, failures in the tables
// below say nothing about the headers.
TEST(SlotCheckTest, SeesTheTwoSlotsOfAVirtualDestructor) {
  struct Plain {
    virtual void First() = 0;
    virtual void Second() = 0;
    void NotVirtual() {}
  };
  struct WithDestructor {
    virtual void First() = 0;
    virtual ~WithDestructor() = default;
    virtual void Second() = 0;
  };
  // A derived type keeps the entries of its first base and adds its own behind them, so Third
  // comes after the two of Plain.
  struct Derived : Plain {
    virtual void Third() = 0;
  };
  EXPECT_EQ(SlotOf(&Plain::First), 0);
  EXPECT_EQ(SlotOf(&Plain::Second), 1);
  // First has slot 0 and the destructor has 1 and 2, so Second lands on 3 and not on 1.
  EXPECT_EQ(SlotOf(&WithDestructor::Second), 3);
  EXPECT_EQ(SlotOf(&Derived::Third), 2);
  // Covers the refusal in SlotOf: without it, a code address divided by the pointer size would
  // pass for a very large slot number.
  EXPECT_EQ(SlotOf(&Plain::NotVirtual), kNotVirtual);
}

// ISyncEngine fills 0 to 48 without a gap. Release stands at 46 with two operations behind it, so
// it does not mark the end of the table. An operation added ahead of it would push it to 47, and a
// host that still calls 46 to release the engine would run another operation instead.
TEST(SlotTableTest, EngineSession) {
  // Each row is compared on its own, so the order of the rows does not affect the result;
  // following the numbers just makes a gap or a double easy to see. IThreeWaySync has a public
  // Destroy at 10, which a plain SLOT row can name.
  ExpectSlots({
      SLOT(ISyncEngine, SetTraceSettings, 0),
      SLOT(ISyncEngine, GetTraceSettings, 1),
      SLOT(ISyncEngine, Initialize, 2),
      SLOT(ISyncEngine, Shutdown, 3),
      SLOT(ISyncEngine, GetConfigurationName, 4),
      SLOT(ISyncEngine, GetLanguageId, 5),
      SLOT(ISyncEngine, GetConfigurationFolder, 6),
      SLOT(ISyncEngine, UpdateTables, 7),
      SLOT(ISyncEngine, QueryUser, 8),
      SLOT(ISyncEngine, QueryUserFlags, 9),
      SLOT(ISyncEngine, QueryUserList, 10),
      SLOT(ISyncEngine, SetUserNameForConnector, 11),
      SLOT(ISyncEngine, GetConnectorList, 12),
      SLOT(ISyncEngine, SetMainSystem, 13),
      SLOT(ISyncEngine, GetMainSystem, 14),
      SLOT(ISyncEngine, GetSectionCount, 15),
      SLOT(ISyncEngine, GetSectionData, 16),
      SLOT(ISyncEngine, SetSectionData, 17),
      SLOT(ISyncEngine, SetSyncOptions, 18),
      SLOT(ISyncEngine, GetSectionFileName, 19),
      SLOT(ISyncEngine, SetSectionFileName, 20),
      SLOT(ISyncEngine, SetSectionConnector, 21),
      SLOT(ISyncEngine, BeginConnectorSession, 22),
      SLOT(ISyncEngine, IsConnectorSessionOpen, 23),
      SLOT(ISyncEngine, EndConnectorSession, 24),
      SLOT(ISyncEngine, QueryConnectorOptions, 25),
      SLOT(ISyncEngine, SetConnectorOptionByName, 26),
      SLOT(ISyncEngine, GetConnectorOptionByName, 27),
      SLOT(ISyncEngine, GetAllConnectorOptions, 28),
      SLOT(ISyncEngine, SetAllConnectorOptions, 29),
      SLOT(ISyncEngine, ConnectorOptions, 30),
      SLOT(ISyncEngine, GetFolderList, 31),
      SLOT(ISyncEngine, GetFolderMap, 32),
      SLOT(ISyncEngine, GetFieldMap, 33),
      SLOT(ISyncEngine, GetFilterList, 34),
      SLOT(ISyncEngine, IsValidSectionToConfigure, 35),
      SLOT(ISyncEngine, ValidateConfiguration, 36),
      SLOT(ISyncEngine, ValidateSectionConfiguration, 37),
      SLOT(ISyncEngine, RegisterSyncCallback, 38),
      SLOT(ISyncEngine, UnregisterSyncCallback, 39),
      SLOT(ISyncEngine, Synchronize, 40),
      SLOT(ISyncEngine, SynchronizeAll, 41),
      SLOT(ISyncEngine, GetSyncStatus, 42),
      SLOT(ISyncEngine, BackupConfiguration, 43),
      SLOT(ISyncEngine, GetConnectorDataAccess, 44),
      SLOT(ISyncEngine, SetParameter, 45),
      SLOT(ISyncEngine, Release, 46),
      SLOT(ISyncEngine, QueryFieldValues, 47),
      SLOT(ISyncEngine, GetSyncSummary, 48),
      CLASS_DESTRUCTOR(CSyncEngineImpl, 49),

      SLOT(ISyncCallback, GetFlags, 0),
      // The translator engine's three; which of them stands in which slot is this library's own choice, and as binding.
      SLOT(ISyncCallback, OnConfirm, 1),
      SLOT(ISyncCallback, OnConflict, 2),
      SLOT(ISyncCallback, OnProgress, 3),
      SLOT(ISyncCallback, OnConnectorMessage, 4),
      SLOT(ISyncCallback, OnConnectorRequest, 5),
      SLOT(ISyncCallback, OnTablesProgress, 6),

      SLOT(IUserList, GetCount, 0),
      SLOT(IUserList, GetUserName, 1),
      SLOT(IUserList, Release, 2),
      CLASS_DESTRUCTOR(CUserListImpl, 3),

      SLOT(IThreeWaySync, Initialize, 0),
      SLOT(IThreeWaySync, GetConfigurationNames, 1),
      SLOT(IThreeWaySync, Uninitialize, 2),
      SLOT(IThreeWaySync, UpdateTables, 3),
      SLOT(IThreeWaySync, SetMainSystem, 4),
      SLOT(IThreeWaySync, GetConfigurationGuid, 5),
      SLOT(IThreeWaySync, ValidateConfiguration, 6),
      SLOT(IThreeWaySync, RegisterCallback, 7),
      SLOT(IThreeWaySync, UnregisterCallback, 8),
      SLOT(IThreeWaySync, Synchronize, 9),
      SLOT(IThreeWaySync, Destroy, 10),
  });
}

// Release is not the last operation everywhere: IConnectorInfo has it at 5 and goes on to 13,
// IConnectorSection has it at 6 and goes on to 8. The lists differ too. IConnectorOptionsList has
// Release at 2, where IConnectorList and IConnectorFieldList have a lookup, with Release at 3, so
// code that calls one kind of list by number cannot be used for another.
TEST(SlotTableTest, Connectors) {
  // IConnectorField fills 0 to 6, and two interfaces go on from 7 in different ways: GetLabel has
  // that slot in IPrivConnectorField, and GetText has it in IRecordField, in the table of records.
  ExpectSlots({
      SLOT(IConnectorList, GetCount, 0),
      SLOT(IConnectorList, GetItem, 1),
      SLOT(IConnectorList, FindByClsid, 2),
      SLOT(IConnectorList, Release, 3),

      SLOT(IConnectorInfo, GetName, 0),
      SLOT(IConnectorInfo, GetClsid, 1),
      SLOT(IConnectorInfo, GetSections, 2),
      SLOT(IConnectorInfo, SetEnabled, 3),
      SLOT(IConnectorInfo, IsEnabled, 4),
      SLOT(IConnectorInfo, Release, 5),
      SLOT(IConnectorInfo, GetInfoValue, 6),
      SLOT(IConnectorInfo, GetInfoVersion1, 7),
      SLOT(IConnectorInfo, GetInfoText, 8),
      SLOT(IConnectorInfo, GetInfoVersion2, 9),
      SLOT(IConnectorInfo, GetInfoVersion3, 10),
      SLOT(IConnectorInfo, QueryInfo, 11),
      SLOT(IConnectorInfo, GetAttributes, 12),
      SLOT(IConnectorInfo, GetAttributesEx, 13),

      SLOT(IConnectorSectionsList, GetCount, 0),
      SLOT(IConnectorSectionsList, GetItem, 1),
      SLOT(IConnectorSectionsList, Release, 2),

      SLOT(IConnectorSection, GetName, 0),
      SLOT(IConnectorSection, GetSectionType, 1),
      SLOT(IConnectorSection, GetAccessType, 2),
      SLOT(IConnectorSection, GetFields, 3),
      SLOT(IConnectorSection, SetEnabled, 4),
      SLOT(IConnectorSection, IsEnabled, 5),
      SLOT(IConnectorSection, Release, 6),
      SLOT(IConnectorSection, GetAttributes, 7),
      SLOT(IConnectorSection, GetCustomGuid, 8),

      SLOT(IConnectorFieldList, GetCount, 0),
      SLOT(IConnectorFieldList, GetItem, 1),
      SLOT(IConnectorFieldList, FindByMapCode, 2),
      SLOT(IConnectorFieldList, Release, 3),

      SLOT(IConnectorField, GetName, 0),
      SLOT(IConnectorField, GetFlags, 1),
      SLOT(IConnectorField, IsMapped, 2),
      SLOT(IConnectorField, GetMapCode, 3),
      SLOT(IConnectorField, GetType, 4),
      SLOT(IConnectorField, GetKind, 5),
      SLOT(IConnectorField, Release, 6),
      SLOT(IPrivConnectorField, GetLabel, 7),
      SLOT(IPrivConnectorField, GetFieldDefinition, 8),

      SLOT(IConnectorOptionsList, GetCount, 0),
      SLOT(IConnectorOptionsList, GetItem, 1),
      SLOT(IConnectorOptionsList, Release, 2),

      SLOT(IConnectorOption, GetId, 0),
      SLOT(IConnectorOption, GetSelected, 1),
      SLOT(IConnectorOption, GetName, 2),
      SLOT(IConnectorOption, GetValueCount, 3),
      SLOT(IConnectorOption, GetValue, 4),
      SLOT(IConnectorOption, Release, 5),

      SLOT(IConnectorRequestInfo, GetRequestCode, 0),
      SLOT(IConnectorRequestInfo, GetGuid, 1),
      SLOT(IConnectorRequestInfo, GetParameters, 2),
      SLOT(IConnectorRequestInfo, GetInputData, 3),
      SLOT(IConnectorRequestInfo, SetOutputData, 4),
      SLOT(IConnectorRequestInfo, Release, 5),

      SLOT(IConnectorDataAccess, SelectFolders, 0),
      SLOT(IConnectorDataAccess, GetFolderList, 1),
      SLOT(IConnectorDataAccess, ReadRecords, 2),
      SLOT(IConnectorDataAccess, TransferAttachments, 3),
      SLOT(IConnectorDataAccess, GetRecordTemplate, 4),
      SLOT(IConnectorDataAccess, Release, 5),
      CLASS_DESTRUCTOR(CConnectorDataAccessImpl, 6),
  });
}

// The A and B operations have no common order. IFolderMap has GetFolderListB at 2 and
// GetFolderListA at 3, and IFieldMap has GetSectionB at 3 and GetSectionA at 4, but then
// GetFieldListA at 6 and GetFieldListB at 7. Sorting the declarations would still compile, yet a
// caller that goes by number would get the other side.
TEST(SlotTableTest, FoldersAndFieldMaps) {
  // In IFolderMap each operation that ends in ById stands one slot ahead of its namesake, as
  // MapFoldersById at 4 and MapFolders at 5. IFieldValueMatch has no row for Release; its six
  // operations are followed directly by the destructor of the class.
  ExpectSlots({
      SLOT(IFolderMap, SetDefaultMappings, 0),
      SLOT(IFolderMap, HasMappings, 1),
      SLOT(IFolderMap, GetFolderListB, 2),
      SLOT(IFolderMap, GetFolderListA, 3),
      SLOT(IFolderMap, MapFoldersById, 4),
      SLOT(IFolderMap, MapFolders, 5),
      SLOT(IFolderMap, UnmapFolderById, 6),
      SLOT(IFolderMap, UnmapFolder, 7),
      SLOT(IFolderMap, GetMappedFolderById, 8),
      SLOT(IFolderMap, GetMappedFolder, 9),
      SLOT(IFolderMap, GetMappedFolderInfos, 10),
      SLOT(IFolderMap, SetPrimaryFolderById, 11),
      SLOT(IFolderMap, SetPrimaryFolder, 12),
      SLOT(IFolderMap, Save, 13),
      SLOT(IFolderMap, Release, 14),

      SLOT(IFolderList, GetCount, 0),
      SLOT(IFolderList, GetItem, 1),
      SLOT(IFolderList, Release, 2),

      SLOT(IFolder, GetName, 0),
      SLOT(IFolder, GetFlags, 1),
      SLOT(IFolder, GetSectionType, 2),
      SLOT(IFolder, GetId, 3),
      SLOT(IFolder, GetParent, 4),
      SLOT(IFolder, GetSubFolders, 5),
      SLOT(IFolder, Release, 6),

      SLOT(IFieldMap, ResetToDefault, 0),
      SLOT(IFieldMap, GetMatchingSectionCount, 1),
      SLOT(IFieldMap, SelectSectionB, 2),
      SLOT(IFieldMap, GetSectionB, 3),
      SLOT(IFieldMap, GetSectionA, 4),
      SLOT(IFieldMap, IsComplete, 5),
      SLOT(IFieldMap, GetFieldListA, 6),
      SLOT(IFieldMap, GetFieldListB, 7),
      SLOT(IFieldMap, MapField, 8),
      SLOT(IFieldMap, UnmapField, 9),
      SLOT(IFieldMap, QueryFieldValues, 10),
      SLOT(IFieldMap, BuildValueMap, 11),
      SLOT(IFieldMap, SetValueMatch, 12),
      SLOT(IFieldMap, GetMatchedValues, 13),
      SLOT(IFieldMap, GetMappedIndex, 14),
      SLOT(IFieldMap, Save, 15),
      SLOT(IFieldMap, Release, 16),

      SLOT(IFieldValueList, GetCount, 0),
      SLOT(IFieldValueList, GetValue, 1),
      SLOT(IFieldValueList, Release, 2),
      SLOT(IPrivFieldValueList, GetValueId, 3),
      CLASS_DESTRUCTOR(CFieldValueListImpl, 4),

      SLOT(IFieldValueMatch, MatchValue, 0),
      SLOT(IFieldValueMatch, IsValueMapped, 1),
      SLOT(IFieldValueMatch, GetMappedValue, 2),
      SLOT(IFieldValueMatch, HasField, 3),
      SLOT(IFieldValueMatch, GetValueNumber, 4),
      SLOT(IFieldValueMatch, GetNextMappedValue, 5),
      CLASS_DESTRUCTOR(CFixedListValuesManager, 6),
  });
}

// AddRef of IRecord has 22, above the 11 to 21 of IPrivRecord, and AddRef of IRecordField has 14,
// above the 11 to 13 of IPrivRecordField. The number counts in the table of the class that
// declares the operation, so the public interface needs entries for the numbers in between as
// well. Declared directly behind Release, AddRef of IRecord would get 11, the slot through which
// callers reach GetFieldAt.
TEST(SlotTableTest, RecordsAndFields) {
  // The pairs of IRepeatField change their order on the way: from 0 to 17 the getter comes first,
  // but from SetWeekDays at 18 to GetExceptions at 25 the setter does. For IConfirmationRecord
  // only 0 and 10 are checked of the numbers it has in common with IRecord, then its own 11 and
  // 12, which mean other operations in IPrivRecord.
  ExpectSlots({
      SLOT(IRecord, GetFieldCount, 0),
      SLOT(IRecord, GetField, 1),
      SLOT(IRecord, GetTag, 2),
      SLOT(IRecord, SetTag, 3),
      SLOT(IRecord, GetUniqueID, 4),
      SLOT(IRecord, GetRecordID, 5),
      SLOT(IRecord, GetFolderID, 6),
      SLOT(IRecord, SetUniqueID, 7),
      SLOT(IRecord, SetRecordID, 8),
      SLOT(IRecord, SetFolderID, 9),
      SLOT(IRecord, Release, 10),
      SLOT(IPrivRecord, GetFieldAt, 11),
      SLOT(IPrivRecord, FindNamedField, 12),
      SLOT(IPrivRecord, FindFieldByName, 13),
      SLOT(IPrivRecord, SetFieldValueByLabelAndItemNo, 14),
      SLOT(IPrivRecord, SetNamedFieldValue, 15),
      SLOT(IPrivRecord, SetPrivateTag, 16),
      SLOT(IPrivRecord, GetPrivateTag, 17),
      SLOT(IPrivRecord, GetRepeatField, 18),
      SLOT(IPrivRecord, FindRepeatField, 19),
      SLOT(IPrivRecord, SetFieldsLocked, 20),
      SLOT(IPrivRecord, SetFlaggedFieldsLocked, 21),
      SLOT(IRecord, AddRef, 22),
      SLOT(IPrivRecord, AddLegacyField, 23),
      SLOT(CRecordImpl, AddLegacyFields, 24),
      SLOT(CRecordImpl, AddFields, 25),
      SLOT(CRecordImpl, CountFieldItems, 26),
      CLASS_DESTRUCTOR(CRecordImpl, 27),

      SLOT(IConfirmationRecord, GetFieldCount, 0),
      SLOT(IConfirmationRecord, Release, 10),
      SLOT(IConfirmationRecord, GetConfirmation, 11),
      SLOT(IConfirmationRecord, SetConfirmation, 12),

      SLOT(IConnectorField, GetName, 0),
      SLOT(IRecordField, GetText, 7),
      SLOT(IRecordField, GetState, 8),
      SLOT(IRecordField, SetText, 9),
      SLOT(IRecordField, GetObject, 10),
      SLOT(IPrivRecordField, GetLabel, 11),
      SLOT(IPrivRecordField, SetState, 12),
      SLOT(IPrivRecordField, SetLocked, 13),
      SLOT(IRecordField, AddRef, 14),
      SLOT(IPrivRecordField, SetBinary, 15),
      SLOT(IPrivRecordField, GetBinary, 16),
      SLOT(IPrivRecordField, SetAttachmentRef, 17),
      SLOT(IPrivRecordField, GetAttachmentRef, 18),
      SLOT(IPrivRecordField, SetTextKind, 19),
      SLOT(IPrivRecordField, GetTextKind, 20),
      SLOT(IPrivRecordField, GetItemNo, 21),
      SLOT(IPrivRecordField, SetAttribsEx, 22),
      SLOT(CRecordFieldImpl, GetMappedIndex, 23),
      CLASS_DESTRUCTOR(CRecordFieldImpl, 24),

      SLOT(IRecordList, AddNewRecord, 0),
      SLOT(IRecordList, GetCount, 1),
      SLOT(IRecordList, GetRecord, 2),
      SLOT(IRecordList, Release, 3),
      SLOT(IPrivRecordList, AddRecordFromDefinitions, 4),
      SLOT(IPrivRecordList, AddRecordFromLegacy, 5),
      CLASS_DESTRUCTOR(CRecordListImpl, 6),

      SLOT(IRepeatField, GetRepeatType, 0),
      SLOT(IRepeatField, SetRepeatType, 1),
      SLOT(IRepeatField, GetStartDate, 2),
      SLOT(IRepeatField, SetStartDate, 3),
      SLOT(IRepeatField, GetEndDate, 4),
      SLOT(IRepeatField, SetEndDate, 5),
      SLOT(IRepeatField, GetInterval, 6),
      SLOT(IRepeatField, SetInterval, 7),
      SLOT(IRepeatField, GetOccurrences, 8),
      SLOT(IRepeatField, SetOccurrences, 9),
      SLOT(IRepeatField, GetDayOfMonth, 10),
      SLOT(IRepeatField, SetDayOfMonth, 11),
      SLOT(IRepeatField, GetMonthOfYear, 12),
      SLOT(IRepeatField, SetMonthOfYear, 13),
      SLOT(IRepeatField, GetDayOfWeek, 14),
      SLOT(IRepeatField, SetDayOfWeek, 15),
      SLOT(IRepeatField, GetWeekOfMonth, 16),
      SLOT(IRepeatField, SetWeekOfMonth, 17),
      SLOT(IRepeatField, SetWeekDays, 18),
      SLOT(IRepeatField, GetWeekDays, 19),
      SLOT(IRepeatField, SetMonths, 20),
      SLOT(IRepeatField, GetMonths, 21),
      SLOT(IRepeatField, SetWeeks, 22),
      SLOT(IRepeatField, GetWeeks, 23),
      SLOT(IRepeatField, SetExceptions, 24),
      SLOT(IRepeatField, GetExceptions, 25),
      SLOT(IRepeatField, Release, 26),
      INTERFACE_DESTRUCTOR(IRepeatField, 27),
      SLOT(IRepeatField, AddRef, 28),
  });
}

// Whether the getter or the setter comes first depends on the interface: IDateRange has GetStart
// at 0 and SetStart at 1, while ISyncSummarySettings has SetMaxCount at 0 and GetMaxCount at 1.
// AddRef, where it has a row, follows Release, the reverse of the COM order. ISectionData has five
// more operations behind Release, so the destructor of its class comes only at 21.
TEST(SlotTableTest, DatesAndSections) {
  ExpectSlots({
      SLOT(IDateTime, GetYear, 0),
      SLOT(IDateTime, GetMonth, 1),
      SLOT(IDateTime, GetDay, 2),
      SLOT(IDateTime, GetHour, 3),
      SLOT(IDateTime, GetMinute, 4),
      SLOT(IDateTime, GetSecond, 5),
      SLOT(IDateTime, SetDate, 6),
      SLOT(IDateTime, SetTime, 7),
      SLOT(IDateTime, Release, 8),
      SLOT(IDateTime, AddRef, 9),
      CLASS_DESTRUCTOR(CDateTimeImpl, 10),

      SLOT(IDateTimeList, GetCount, 0),
      SLOT(IDateTimeList, GetItem, 1),
      SLOT(IDateTimeList, AddNew, 2),
      SLOT(IDateTimeList, Remove, 3),
      SLOT(IDateTimeList, Release, 4),
      SLOT(IDateTimeList, AddRef, 5),
      CLASS_DESTRUCTOR(CDateTimeListImpl, 6),

      SLOT(IDateRange, GetStart, 0),
      SLOT(IDateRange, SetStart, 1),
      SLOT(IDateRange, GetEnd, 2),
      SLOT(IDateRange, SetEnd, 3),
      SLOT(IDateRange, GetDaysBack, 4),
      SLOT(IDateRange, SetDaysBack, 5),
      SLOT(IDateRange, GetDaysForward, 6),
      SLOT(IDateRange, SetDaysForward, 7),
      SLOT(IDateRange, GetRangeType, 8),
      SLOT(IDateRange, SetRangeType, 9),
      SLOT(IDateRange, Release, 10),
      CLASS_DESTRUCTOR(CDateRangeImpl, 11),

      SLOT(ISectionData, GetProfileValue, 0),
      SLOT(ISectionData, GetSectionId, 1),
      SLOT(ISectionData, GetSubSectionId, 2),
      SLOT(ISectionData, GetDirection, 3),
      SLOT(ISectionData, SetDirection, 4),
      SLOT(ISectionData, GetProfileName, 5),
      SLOT(ISectionData, GetSystemName, 6),
      SLOT(ISectionData, GetSystemClsid, 7),
      SLOT(ISectionData, GetEnabled, 8),
      SLOT(ISectionData, SetEnabled, 9),
      SLOT(ISectionData, GetFlags, 10),
      SLOT(ISectionData, GetOption, 11),
      SLOT(ISectionData, SetOption, 12),
      SLOT(ISectionData, GetSyncType, 13),
      SLOT(ISectionData, SetSyncType, 14),
      SLOT(ISectionData, Release, 15),
      SLOT(ISectionData, GetOptionPair, 16),
      SLOT(ISectionData, SetOptionPair, 17),
      SLOT(ISectionData, IsSyncTypeSupported, 18),
      SLOT(ISectionData, GetSummarySettings, 19),
      SLOT(ISectionData, CopySummarySettings, 20),
      CLASS_DESTRUCTOR(CSectionDataImpl, 21),

      SLOT(ISyncSummarySettings, SetMaxCount, 0),
      SLOT(ISyncSummarySettings, GetMaxCount, 1),
      SLOT(ISyncSummarySettings, SetParameters, 2),
      SLOT(ISyncSummarySettings, GetParameters, 3),
      SLOT(ISyncSummarySettings, Release, 4),
      CLASS_DESTRUCTOR(CSyncSummarySettingsImpl, 5),
  });
}

// Two interfaces that read content number it differently: IAttachmentData has Read at 1 and Rewind
// at 2, but IVqAttachXfer has Rewind at 4 and Read at 5. IVqAttachXfer begins with the three COM
// operations in their standard order, so its own start at 3. IAttachments and IAttachment have
// AddRef behind Release instead.
TEST(SlotTableTest, FormattedTextAttachmentsAndTheirLibrary) {
  // GetSourceText of IPrivAttachment has 14, between Release at 13 and AddRef at 15 of
  // IAttachment, so the public table needs an entry there too. Of CVqAttachmentEncoder only Parse
  // is checked, and an operation added behind it changes nothing here.
  ExpectSlots({
      SLOT(IFormattedTextField, GetTextKind, 0),
      SLOT(IFormattedTextField, GetPlainText, 1),
      SLOT(IFormattedTextField, TransferAll, 2),
      SLOT(IFormattedTextField, TransferItem, 3),
      SLOT(IFormattedTextField, Release, 4),
      CLASS_DESTRUCTOR(CFormattedTextFieldImpl, 5),

      SLOT(IAttachments, GetCount, 0),
      SLOT(IAttachments, AddNew, 1),
      SLOT(IAttachments, GetItem, 2),
      SLOT(IAttachments, Release, 3),
      SLOT(IAttachments, GetAttachmentData, 4),
      SLOT(IAttachments, AddRef, 5),
      CLASS_DESTRUCTOR(CAttachmentsImpl, 6),

      SLOT(IAttachment, GetTagCount, 0),
      SLOT(IAttachment, GetTag, 1),
      SLOT(IAttachment, GetTagValue, 2),
      SLOT(IAttachment, SetTagValue, 3),
      SLOT(IAttachment, GetContentID, 4),
      SLOT(IAttachment, SetContentID, 5),
      SLOT(IAttachment, GetContentDescription, 6),
      SLOT(IAttachment, SetContentDescription, 7),
      SLOT(IAttachment, GetContentSize, 8),
      SLOT(IAttachment, GetContentDate, 9),
      SLOT(IAttachment, SetContentDate, 10),
      SLOT(IAttachment, GetContentType, 11),
      SLOT(IAttachment, SetContentType, 12),
      SLOT(IAttachment, Release, 13),
      SLOT(IPrivAttachment, GetSourceText, 14),
      SLOT(IAttachment, AddRef, 15),
      CLASS_DESTRUCTOR(CAttachmentImpl, 16),

      SLOT(IAttachmentData, Open, 0),
      SLOT(IAttachmentData, Read, 1),
      SLOT(IAttachmentData, Rewind, 2),
      SLOT(IAttachmentData, Close, 3),
      SLOT(IAttachmentData, Release, 4),

      SLOT(IVqAttachXfer, QueryInterface, 0),
      SLOT(IVqAttachXfer, AddRef, 1),
      SLOT(IVqAttachXfer, Release, 2),
      SLOT(IVqAttachXfer, Open, 3),
      SLOT(IVqAttachXfer, Rewind, 4),
      SLOT(IVqAttachXfer, Read, 5),
      SLOT(IVqAttachXfer, CheckReady, 6),
      SLOT(IVqAttachXfer, Close, 7),

      SLOT(CVqAttachmentEncoder, Parse, 2),

      SLOT(ISyncSummaryAttachmentsManager, Initialize, 0),
      SLOT(ISyncSummaryAttachmentsManager, Open, 1),
      SLOT(ISyncSummaryAttachmentsManager, Close, 2),
      SLOT(ISyncSummaryAttachmentsManager, StoreFieldAttachments, 3),
      SLOT(ISyncSummaryAttachmentsManager, RenameReference, 4),
      SLOT(ISyncSummaryAttachmentsManager, RemoveReference, 5),
      SLOT(ISyncSummaryAttachmentsManager, OpenAttachmentContent, 6),
      SLOT(ISyncSummaryAttachmentsManager, GetReferenceList, 7),
      CLASS_DESTRUCTOR(SyncSummaryAttachmentsManagerImpl, 8),
  });
}

// IRecipient has Release at 5 and AddRef at 10, and four operations of CRecipientImpl have the
// numbers 6 to 9 between them. The table in which AddRef is declared must have entries for those
// four as well; without them AddRef would come out as 6.
TEST(SlotTableTest, RecipientsAttendeesAndTheirLibrary) {
  // The rows of IAttendeeList leave out 0, 1, 8, 10 and 11, and those of IAttendee leave out 0, 1
  // and 3 to 5. The entries in these gaps still count: Append is 9 only as long as one entry
  // stands between it and GetAttendee at 7. They must stay in the headers even if nothing seems to
  // call them.
  ExpectSlots({
      SLOT(IRecipients, GetCount, 0),
      SLOT(IRecipients, AddNew, 1),
      SLOT(IRecipients, GetItem, 2),
      SLOT(IRecipients, Release, 3),
      SLOT(IRecipients, AddRef, 4),
      CLASS_DESTRUCTOR(CRecipientsImpl, 5),

      SLOT(IRecipient, GetName, 0),
      SLOT(IRecipient, GetAddressCount, 1),
      SLOT(IRecipient, GetAddress, 2),
      SLOT(IRecipient, SetName, 3),
      SLOT(IRecipient, AddAddress, 4),
      SLOT(IRecipient, Release, 5),
      SLOT(CRecipientImpl, GetNameUtf8, 6),
      SLOT(CRecipientImpl, GetAddressUtf8, 7),
      SLOT(CRecipientImpl, SetNameUtf8, 8),
      SLOT(CRecipientImpl, AddAddressUtf8, 9),
      SLOT(IRecipient, AddRef, 10),
      CLASS_DESTRUCTOR(CRecipientImpl, 11),

      SLOT(IAttendees, GetCount, 0),
      SLOT(IAttendees, AddNew, 1),
      SLOT(IAttendees, GetItem, 2),
      SLOT(IAttendees, Release, 3),
      CLASS_DESTRUCTOR(CAttendeesImpl, 4),

      SLOT(IAttendeeInfo, GetRecipient, 0),
      SLOT(IAttendeeInfo, GetAttendeeFlag, 1),
      SLOT(IAttendeeInfo, SetAttendeeFlag, 2),
      SLOT(IAttendeeInfo, GetAttendeeType, 3),
      SLOT(IAttendeeInfo, SetAttendeeType, 4),
      SLOT(IAttendeeInfo, GetAttendeeState, 5),
      SLOT(IAttendeeInfo, SetAttendeeState, 6),
      SLOT(IAttendeeInfo, GetLinkedRecipient, 7),
      SLOT(IAttendeeInfo, GetDateTime, 8),
      SLOT(IAttendeeInfo, SetDateTime, 9),
      SLOT(IAttendeeInfo, Release, 10),
      CLASS_DESTRUCTOR(CAttendeeInfoImpl, 11),

      SLOT(IAttendeeList, Release, 2),
      SLOT(IAttendeeList, GetTextLength, 3),
      SLOT(IAttendeeList, GetText, 4),
      SLOT(IAttendeeList, Parse, 5),
      SLOT(IAttendeeList, GetCount, 6),
      SLOT(IAttendeeList, GetAttendee, 7),
      SLOT(IAttendeeList, Append, 9),
      SLOT(IAttendeeList, NewAttendee, 12),

      SLOT(IAttendee, Release, 2),
      SLOT(IAttendee, GetProperty, 6),
      SLOT(IAttendee, SetProperty, 7),
  });
}

// In IFilterList, IFilter and IFilterCondition the highest row is Release, at 19, 13 and 8, and
// there is no row for a destructor. An operation added behind Release therefore leaves this test
// as it is, while one added ahead of it moves at least the row of Release.
TEST(SlotTableTest, Filters) {
  // CIFilterItem has its Destroy at 0, ahead of its other operations. Anything declared above it
  // would take that slot, so a caller that means to delete an item would run the new operation,
  // and GetText and GetNumber would each be one slot off.
  ExpectSlots({
      SLOT(IFilterList, GetFilterCount, 0),
      SLOT(IFilterList, GetFilter, 1),
      SLOT(IFilterList, RemoveFilter, 2),
      SLOT(IFilterList, RemoveFilterByName, 3),
      SLOT(IFilterList, RemoveAllFilters, 4),
      SLOT(IFilterList, GetFilterByName, 5),
      SLOT(IFilterList, GetFieldList, 6),
      SLOT(IFilterList, CreateFilter, 7),
      SLOT(IFilterList, AddFilter, 8),
      SLOT(IFilterList, SelectFilter, 9),
      SLOT(IFilterList, SelectFilterByName, 10),
      SLOT(IFilterList, GetSelectedFilterName, 11),
      SLOT(IFilterList, GetSelectedFilter, 12),
      SLOT(IFilterList, SetFilteringEnabled, 13),
      SLOT(IFilterList, GetFilteringEnabled, 14),
      SLOT(IFilterList, GetSectionCount, 15),
      SLOT(IFilterList, SelectSection, 16),
      SLOT(IFilterList, GetConnectorSection, 17),
      SLOT(IFilterList, Save, 18),
      SLOT(IFilterList, Release, 19),

      SLOT(IFilter, Clone, 0),
      SLOT(IFilter, GetConditionCount, 1),
      SLOT(IFilter, GetCondition, 2),
      SLOT(IFilter, CreateCondition, 3),
      SLOT(IFilter, CreateConditionByMapCode, 4),
      SLOT(IFilter, AddCondition, 5),
      SLOT(IFilter, GetName, 6),
      SLOT(IFilter, SetName, 7),
      SLOT(IFilter, RemoveCondition, 8),
      SLOT(IFilter, RemoveMatchingCondition, 9),
      SLOT(IFilter, RemoveAllConditions, 10),
      SLOT(IFilter, SetLogic, 11),
      SLOT(IFilter, GetLogic, 12),
      SLOT(IFilter, Release, 13),

      SLOT(IFilterCondition, Clone, 0),
      SLOT(IFilterCondition, GetField, 1),
      SLOT(IFilterCondition, GetAvailableOperators, 2),
      SLOT(IFilterCondition, SetOperator, 3),
      SLOT(IFilterCondition, GetOperator, 4),
      SLOT(IFilterCondition, SetValues, 5),
      SLOT(IFilterCondition, GetValueCount, 6),
      SLOT(IFilterCondition, GetValue, 7),
      SLOT(IFilterCondition, Release, 8),

      // The translator engine calls GetText and GetNumber of a compiled item.
      SLOT(CIFilterItem, Destroy, 0),
      SLOT(CIFilterItem, SetText, 1),
      SLOT(CIFilterItem, GetText, 2),
      SLOT(CIFilterItem, GetNumber, 3),
  });
}

// In four of these interfaces AddRef comes right after the destructor, as with 10 and 11 in
// ISyncStatus, so its number depends on the destructor taking exactly one slot. With a C++ virtual
// destructor in that place, AddRef would move to 12, and 11 would hold the entry that destroys and
// frees the object: a caller that wants to keep the object would delete it.
TEST(SlotTableTest, StatusResultsAndConflicts) {
  // The rows stand two to a line and read from left to right. ISyncSummary has no destructor row
  // of its own; the one of its class, at 3, follows Release directly.
  ExpectSlots({
      SLOT(ISyncStatus, GetSyncTime, 0),      SLOT(ISyncStatus, GetSectionCount, 1),
      SLOT(ISyncStatus, GetSectionIds, 2),    SLOT(ISyncStatus, GetMainSystemGuid, 3),
      SLOT(ISyncStatus, GetSystemName, 4),    SLOT(ISyncStatus, GetSystemGuid, 5),
      SLOT(ISyncStatus, GetSyncResult, 6),    SLOT(ISyncStatus, GetConflictCount, 7),
      SLOT(ISyncStatus, GetConflict, 8),      SLOT(ISyncStatus, Release, 9),
      INTERFACE_DESTRUCTOR(ISyncStatus, 10),  SLOT(ISyncStatus, AddRef, 11),

      SLOT(ISyncConflict, GetFirstCode, 0),   SLOT(ISyncConflict, GetSecondCode, 1),
      SLOT(ISyncConflict, GetFieldCount, 2),  SLOT(ISyncConflict, GetConflictField, 3),
      SLOT(ISyncConflict, Release, 4),        SLOT(ISyncConflict, GetRecord, 5),
      SLOT(ISyncConflict, GetFieldValue, 6),  INTERFACE_DESTRUCTOR(ISyncConflict, 7),
      SLOT(ISyncConflict, AddRef, 8),

      SLOT(ISyncResult, GetCount, 0),         SLOT(ISyncResult, Release, 1),
      SLOT(ISyncResult, GetRecordList, 2),    INTERFACE_DESTRUCTOR(ISyncResult, 3),
      SLOT(ISyncResult, AddRef, 4),

      SLOT(IConflictField, GetName, 0),       SLOT(IConflictField, GetDisplayName, 1),
      SLOT(IConflictField, GetFirstValue, 2), SLOT(IConflictField, GetSecondValue, 3),
      SLOT(IConflictField, Release, 4),       INTERFACE_DESTRUCTOR(IConflictField, 5),
      SLOT(IConflictField, AddRef, 6),

      SLOT(ISyncSummary, GetCount, 0),        SLOT(ISyncSummary, GetItem, 1),
      SLOT(ISyncSummary, Release, 2),         CLASS_DESTRUCTOR(CSyncSummaryImpl, 3),
  });
}

// Each of the two IPriv interfaces carries on where the public one ends: 0 to 8 and then 9 to 23
// for conflicts, 0 to 2 and then 3 to 9 for confirmations. One more operation in
// IConflictResolutionData would take 9, the slot of Reset, and move the fifteen rows behind it and
// the destructor by one.
TEST(SlotTableTest, ConflictAndConfirmationData) {
  // Names that look like a series are not in the order one would expect: GetSecondRecord is 18 and
  // GetFirstRecord 19, and GetBaseRecord is 3 while GetBaseRecordRaw is 17. Unsupported has to
  // keep its entry at 7, because GetConfirmationRecord and SetAnswer are numbered behind it.
  ExpectSlots({
      SLOT(IConflictResolutionData, GetConflictKind, 0),
      SLOT(IConflictResolutionData, GetUserChoice, 1),
      SLOT(IConflictResolutionData, GetRecord, 2),
      SLOT(IConflictResolutionData, GetBaseRecord, 3),
      SLOT(IConflictResolutionData, GetField, 4),
      SLOT(IConflictResolutionData, GetAllowedResolutions, 5),
      SLOT(IConflictResolutionData, SetFieldSource, 6),
      SLOT(IConflictResolutionData, SetResolution, 7),
      SLOT(IConflictResolutionData, ValidateResolution, 8),
      SLOT(IPrivConfilctResolutionData, Reset, 9),
      SLOT(IPrivConfilctResolutionData, SetConnectorGuids, 10),
      SLOT(IPrivConfilctResolutionData, SetSideData, 11),
      SLOT(IPrivConfilctResolutionData, SetFieldDescriptors, 12),
      SLOT(IPrivConfilctResolutionData, Prepare, 13),
      SLOT(IPrivConfilctResolutionData, ChooseField, 14),
      SLOT(IPrivConfilctResolutionData, GetChoiceCount, 15),
      SLOT(IPrivConfilctResolutionData, GetChoice, 16),
      SLOT(IPrivConfilctResolutionData, GetBaseRecordRaw, 17),
      SLOT(IPrivConfilctResolutionData, GetSecondRecord, 18),
      SLOT(IPrivConfilctResolutionData, GetFirstRecord, 19),
      SLOT(IPrivConfilctResolutionData, SetUserChoice, 20),
      SLOT(IPrivConfilctResolutionData, GetResolution, 21),
      SLOT(IPrivConfilctResolutionData, NoChoiceFromSideA, 22),
      SLOT(IPrivConfilctResolutionData, NoChoiceFromSideB, 23),
      CLASS_DESTRUCTOR(CConflictResolutionDataImpl, 24),

      SLOT(IConfirmationData, GetRecordCount, 0),
      SLOT(IConfirmationData, GetRecord, 1),
      SLOT(IConfirmationData, GetAnswer, 2),
      SLOT(IPrivConfirmationData, Clear, 3),
      SLOT(IPrivConfirmationData, AddRecords, 4),
      SLOT(IPrivConfirmationData, SetFieldTable, 5),
      SLOT(IPrivConfirmationData, SetFieldDefinitions, 6),
      SLOT(IPrivConfirmationData, Unsupported, 7),
      SLOT(IPrivConfirmationData, GetConfirmationRecord, 8),
      SLOT(IPrivConfirmationData, SetAnswer, 9),
      CLASS_DESTRUCTOR(CConfirmationDataImpl, 10),
  });
}

}  // namespace
}  // namespace zrbond
