// The result codes of the library's operations.
//
// A result is laid out like a Windows HRESULT: negative for a failure, 0 for plain success, positive for a success with
// information. Test results with Failed() and Succeeded(), never against 0. The library's own codes use facility 4 and
// the numbers 15000 to 15396. Some have a name that only gives their number (SE_E_CODE_15315); each of those whose
// meaning is known has a second name that says it (SE_E_UNKNOWN_CONNECTOR), and both stay.
//
// Other failures pass through from the layers below, and keep their values:
//   0x8003nnnn  the compound-file storage (STG_E_... below);
//   0x8004nnnn  error number nnnn of a storage layer or of the translator engine, outside the library's own numbers
//               (a few are named below; a negative number keeps its low 16 bits, so -619 is 0x8004FD95);
//   0xFFFFnnnn  a negative error number of the status store, passed on as it is;
//   0x8007nnnn  Windows error nnnn;
//   0x82BCnnnn  error number nnnn of a connector.
#pragma once

#include "zrbond/base.h"

namespace zrbond {

// ---- Successes with information ----

// The session is initialized, but the configuration has no tables yet (translator code 112).
inline constexpr Result SE_S_ENGINE_CODE_112 = 0x00043BCE;
// Connector code 4260.
inline constexpr Result SE_S_CONNECTOR_4260 = 0x00043C0C;
// A synchronization that the translator ended with code 4252.
inline constexpr Result SE_S_TRANSLATE_4252 = 0x00043C0F;
// A synchronization that the translator ended with code 4250.
inline constexpr Result SE_S_TRANSLATE_4250 = 0x00043C10;
// An operation over all sections skipped at least one of them.
inline constexpr Result SE_S_SECTION_SKIPPED = 0x00043C13;
// Connector code 4262.
inline constexpr Result SE_S_CONNECTOR_4262 = 0x00043C16;

// ---- Failures ----

// Section data could not be stored, or the status store does not exist.
inline constexpr Result SE_E_DATA_NOT_FOUND = MakeResult(0x80043A98);
// Translator code 8.
inline constexpr Result SE_E_CODE_15004 = MakeResult(0x80043A9C);
// A connector section or section pair without its data.
inline constexpr Result SE_E_NO_SECTION_DATA = MakeResult(0x80043A9F);
// An allocation failed; translator code 11.
inline constexpr Result SE_E_OUT_OF_MEMORY = MakeResult(0x80043AA0);
// Connector information without its data.
inline constexpr Result SE_E_NO_CONNECTOR_INFO = MakeResult(0x80043AA1);
// No system record loaded or no configuration loaded for an engine operation.
inline constexpr Result SE_E_NO_SYSTEM_RECORD = MakeResult(0x80043AA2);
// Translator code 49.
inline constexpr Result SE_E_CODE_15011 = MakeResult(0x80043AA3);
// Translator code 50.
inline constexpr Result SE_E_CODE_15012 = MakeResult(0x80043AA4);
// A host callback or a connector asked to stop; connector code 4017, translator code 25.
inline constexpr Result SE_E_CANCELLED = MakeResult(0x80043AA9);
// A connector module could not be loaded; translator codes 19 and 20.
inline constexpr Result SE_E_LOAD_LIBRARY_FAILED = MakeResult(0x80043AAA);
// Translator code 10.
inline constexpr Result SE_E_CODE_15021 = MakeResult(0x80043AAD);
// A file is missing or cannot be opened; translator codes 7, 12 and 30.
inline constexpr Result SE_E_FILE_ACCESS = MakeResult(0x80043AB0);
// Field map not loaded; translator code 48.
inline constexpr Result SE_E_FIELD_MAP_NOT_LOADED = MakeResult(0x80043AB1);
// Translator code 18.
inline constexpr Result SE_E_CODE_15026 = MakeResult(0x80043AB2);
// An index that is not valid; translator codes 13 and 28.
inline constexpr Result SE_E_BAD_INDEX = MakeResult(0x80043AB3);
// Field map without its field list; translator code 29.
inline constexpr Result SE_E_NO_FIELD_LIST = MakeResult(0x80043AB4);
// A stream of the profile file not found; translator code 46.
inline constexpr Result SE_E_STREAM_NOT_FOUND = MakeResult(0x80043AB9);
// The profile file cannot be opened, created or converted.
inline constexpr Result SE_E_PROFILE_OPEN_FAILED = MakeResult(0x80043ABA);
// Waiting for a named mutex timed out; translator code 66.
inline constexpr Result SE_E_LOCK_TIMEOUT = MakeResult(0x80043AC1);
// Translator code 74.
inline constexpr Result SE_E_CODE_15049 = MakeResult(0x80043AC9);
// Loading a field map failed after its data was cleared; translator code 53.
inline constexpr Result SE_E_CODE_15051 = MakeResult(0x80043ACB);
// A connector session without its request data; translator codes 15 and 37.
inline constexpr Result SE_E_CODE_15069 = MakeResult(0x80043ADD);
// The connector call or connector object an operation needs is missing; connector code 4151.
inline constexpr Result SE_E_CONNECTOR_NOT_READY = MakeResult(0x80043ADE);
// The status store has a version that this library does not read.
inline constexpr Result SE_E_STATUS_VERSION = MakeResult(0x80043AE0);
// Connector code 4073.
inline constexpr Result SE_E_CODE_15095 = MakeResult(0x80043AF7);
// A connector operation failed with a code that has no result of its own.
inline constexpr Result SE_E_CONNECTOR_OPERATION_FAILED = MakeResult(0x80043B02);
// The connector host module lacks the entry point.
inline constexpr Result SE_E_ENTRY_POINT_MISSING = MakeResult(0x80043B04);
// An item, key or identifier not found.
inline constexpr Result SE_E_NOT_FOUND = MakeResult(0x80043B07);
// An index below 0 or not below the count.
inline constexpr Result SE_E_INDEX_OUT_OF_RANGE = MakeResult(0x80043B08);
// The status store, or a part of it, cannot be opened.
inline constexpr Result SE_E_STATUS_OPEN = MakeResult(0x80043B09);
// The status store cannot be read or written.
inline constexpr Result SE_E_STATUS_READ_WRITE = MakeResult(0x80043B0A);
// The status store, or a part of it, cannot be created.
inline constexpr Result SE_E_STATUS_CREATE = MakeResult(0x80043B0B);
// Locking a global-memory data handle failed.
inline constexpr Result SE_E_MEMORY_LOCK_FAILED = MakeResult(0x80043B15);
// The object outlived its session or its parent, has no data, or does not allow this operator or kind.
inline constexpr Result SE_E_INVALID_OBJECT_STATE = MakeResult(0x80043B17);
// No current connector session or connector information; connector code 4266.
inline constexpr Result SE_E_NO_CONNECTOR_SESSION = MakeResult(0x80043B18);
// A named mutex could not be created, locked or released.
inline constexpr Result SE_E_CODE_15129 = MakeResult(0x80043B19);
// A required pointer argument is null.
inline constexpr Result SE_E_NULL_POINTER = MakeResult(0x80043B1D);
// Memory for a copy of a folder's data could not be allocated.
inline constexpr Result SE_E_CODE_15134 = MakeResult(0x80043B1E);
// A table-database call failed, or a connector or section may not be disabled.
inline constexpr Result SE_E_CODE_15136 = MakeResult(0x80043B20);
// Folder mapping is not active.
inline constexpr Result SE_E_FOLDER_MAPPING_INACTIVE = MakeResult(0x80043B21);
// The caller's buffer is too small; the size it needs is returned.
inline constexpr Result SE_E_BUFFER_TOO_SMALL = MakeResult(0x80043B26);
// A connector's options call failed; connector code 4261.
inline constexpr Result SE_E_CODE_15144 = MakeResult(0x80043B28);
// The configuration has no tables yet (translator code 112) and the operation needs them.
inline constexpr Result SE_E_ENGINE_CODE_112 = MakeResult(0x80043BCE);
// The engine session is not initialized.
inline constexpr Result SE_E_NOT_INITIALIZED = MakeResult(0x80043BCF);
// Another session holds the configuration, or a three-way session is busy.
inline constexpr Result SE_E_CONFIGURATION_IN_USE = MakeResult(0x80043BD0);
// ISyncEngine::Initialize cannot load the logging library.
inline constexpr Result SE_E_LOGGING_DLL_NOT_LOADED = MakeResult(0x80043BD1);
// A profile record could not be read or written.
inline constexpr Result SE_E_PROFILE_RECORD_FAILED = MakeResult(0x80043BD2);
// No system record for a connector class identifier.
inline constexpr Result SE_E_CODE_15315 = MakeResult(0x80043BD3);
// No section configured, or section data without values.
inline constexpr Result SE_E_NO_SECTIONS = MakeResult(0x80043BD4);
// The tables file cannot be opened or its memory cannot be locked.
inline constexpr Result SE_E_CODE_15317 = MakeResult(0x80043BD5);
// ISyncEngine::Initialize cannot create the configuration path or folder.
inline constexpr Result SE_E_CREATE_FOLDER_FAILED = MakeResult(0x80043BD6);
// IFolderMap::MapFoldersById when the two sides' counts differ.
inline constexpr Result SE_E_FOLDER_MAP_MISMATCH = MakeResult(0x80043BD7);
// IRecordField::SetText on a read-only field.
inline constexpr Result SE_E_FIELD_READ_ONLY = MakeResult(0x80043BD8);
// A filter condition with fewer than one value.
inline constexpr Result SE_E_FILTER_TOO_FEW_VALUES = MakeResult(0x80043BDA);
// A filter condition with more than one value where one is allowed.
inline constexpr Result SE_E_FILTER_TOO_MANY_VALUES = MakeResult(0x80043BDB);
// A filter value not valid for the field's type.
inline constexpr Result SE_E_FILTER_BAD_VALUE = MakeResult(0x80043BDC);
// A filter condition refused for a field of kind 8.
inline constexpr Result SE_E_FILTER_BAD_TYPE = MakeResult(0x80043BDD);
// IFilterList::CreateFilter or IFilterList::UpdateFilter refused the filter.
inline constexpr Result SE_E_FILTER_CODE_15326 = MakeResult(0x80043BDE);
// IFilterList::GetSelectedFilter when the filter has no stored record.
inline constexpr Result SE_E_FILTER_NOT_STORED = MakeResult(0x80043BDF);
// IFilterList::CreateFilter or IFilter::SetName refused the name.
inline constexpr Result SE_E_FILTER_CODE_15328 = MakeResult(0x80043BE0);
// A connector matches neither side of the pair, or none is loaded.
inline constexpr Result SE_E_CONNECTOR_MISMATCH = MakeResult(0x80043BE1);
// A filter text longer than 256.
inline constexpr Result SE_E_FILTER_TOO_LONG = MakeResult(0x80043BE2);
// A filter's items could not be built or saved.
inline constexpr Result SE_E_FILTER_CODE_15331 = MakeResult(0x80043BE3);
// IConflictResolutionData::ValidateResolution refused the resolution.
inline constexpr Result SE_E_CODE_15332 = MakeResult(0x80043BE4);
// IFilterCondition::SetField refused the field.
inline constexpr Result SE_E_FILTER_CODE_15333 = MakeResult(0x80043BE5);
// A result object could not be created, or a list holds nothing.
inline constexpr Result SE_E_OBJECT_CREATE_FAILED = MakeResult(0x80043BE6);
// Stored run or summary data not available.
inline constexpr Result SE_E_NO_SYNC_STATUS = MakeResult(0x80043BE8);
// Folder not found; connector code 4263.
inline constexpr Result SE_E_NO_FOLDER = MakeResult(0x80043BE9);
// The folder does not allow the operation, or the connector returned no folders for it.
inline constexpr Result SE_E_FOLDER_NOT_SELECTABLE = MakeResult(0x80043BEA);
// Side A of a folder map has no folders.
inline constexpr Result SE_E_FOLDER_SIDE_A_EMPTY = MakeResult(0x80043BEB);
// A folder or connector request failed; connector code 4237.
inline constexpr Result SE_E_CONNECTOR_REQUEST_FAILED = MakeResult(0x80043BEC);
// IRecordField::GetText for a field without a value object; connector code 4253.
inline constexpr Result SE_E_CODE_15341 = MakeResult(0x80043BED);
// A kind other than 1 to 3 (IConfirmationData); connector code 4254.
inline constexpr Result SE_E_INVALID_KIND = MakeResult(0x80043BEE);
// Connector code 4255.
inline constexpr Result SE_E_CODE_15343 = MakeResult(0x80043BEF);
// A section's file-name setting could not be read or written.
inline constexpr Result SE_E_CODE_15344 = MakeResult(0x80043BF0);
// ISyncEngine::GetConnectorList when the translator session has no section table.
inline constexpr Result SE_E_CODE_15347 = MakeResult(0x80043BF3);
// A table lookup found an empty or unreadable record (ISyncEngine::GetConnectorList).
inline constexpr Result SE_E_CODE_15348 = MakeResult(0x80043BF4);
// An enumeration reached its end.
inline constexpr Result SE_E_END_OF_LIST = MakeResult(0x80043BF5);
// Side B of a folder map has no folders.
inline constexpr Result SE_E_FOLDER_SIDE_B_EMPTY = MakeResult(0x80043BF6);
// A folder is not mapped.
inline constexpr Result SE_E_FOLDER_NOT_MAPPED = MakeResult(0x80043BF7);
// IFieldMap::MapField or IConnectorDataAccess::SelectFolders could not make the mapping.
inline constexpr Result SE_E_CODE_15352 = MakeResult(0x80043BF8);
// The field is not of the type that ISyncEngine::QueryFieldValues or IRecordField::GetObject needs.
inline constexpr Result SE_E_CODE_15353 = MakeResult(0x80043BF9);
// A UTF-16 to UTF-8 conversion failed.
inline constexpr Result SE_E_CONVERSION_FAILED = MakeResult(0x80043BFA);
// An attachment or attendee object without data.
inline constexpr Result SE_E_NO_ATTACHMENT_DATA = MakeResult(0x80043BFB);
// A section index below 0 or above 5 (ISectionData).
inline constexpr Result SE_E_BAD_SECTION_INDEX = MakeResult(0x80043BFC);
// Attachment data without an open data object.
inline constexpr Result SE_E_ATTACHMENT_NOT_OPEN = MakeResult(0x80043C04);
// The attachment transfer has no handler.
inline constexpr Result SE_E_ATTACHMENT_XFER_NOT_READY = MakeResult(0x80043C05);
// The configuration name or path is not acceptable.
inline constexpr Result SE_E_BAD_CONFIGURATION_NAME = MakeResult(0x80043C06);
// The connector refused ISyncEngine::IsValidSectionToConfigure.
inline constexpr Result SE_E_CODE_15367 = MakeResult(0x80043C07);
// The connector's system record has no section of the asked type and subtype.
inline constexpr Result SE_E_CODE_15368 = MakeResult(0x80043C08);
// ISyncEngine::QueryUserList failed; connector code 4259.
inline constexpr Result SE_E_CODE_15369 = MakeResult(0x80043C09);
// A connector reported an error through the translator.
inline constexpr Result SE_E_CONNECTOR_ERROR_REPORTED = MakeResult(0x80043C0A);
// Connector code 4247.
inline constexpr Result SE_E_CODE_15371 = MakeResult(0x80043C0B);
// The connector has no data; connector code 4153.
inline constexpr Result SE_E_CONNECTOR_NO_DATA = MakeResult(0x80043C0D);
// A synchronization was cancelled.
inline constexpr Result SE_E_SYNC_CANCELLED = MakeResult(0x80043C0E);
// The section is not enabled or not selected.
inline constexpr Result SE_E_SECTION_SKIPPED = MakeResult(0x80043C13);
// IConnectorSection::SetEnabled refused the change.
inline constexpr Result SE_E_CODE_15380 = MakeResult(0x80043C14);
// ISyncEngine::SetSectionConnector refused the pairing.
inline constexpr Result SE_E_CODE_15381 = MakeResult(0x80043C15);
// IFilter::AddCondition refused the condition.
inline constexpr Result SE_E_CODE_15383 = MakeResult(0x80043C17);
// The connector does not tell its version (connector code 4264).
inline constexpr Result SE_E_CONNECTOR_INFO_FALLBACK = MakeResult(0x80043C18);
// The connector has no such information (connector code 4265).
inline constexpr Result SE_E_CONNECTOR_INFO_EMPTY = MakeResult(0x80043C19);
// Connector code 4267.
inline constexpr Result SE_E_CODE_15387 = MakeResult(0x80043C1B);
// Connector code 4584.
inline constexpr Result SE_E_CODE_15388 = MakeResult(0x80043C1C);
// IConnectorSection::GetCustomGuid of a section that has none.
inline constexpr Result SE_E_SECTION_NOT_SUPPORTED = MakeResult(0x80043C1E);
// A host callback's answer to a connector's request, passed on as connector code 4269.
inline constexpr Result SE_E_CODE_15391 = MakeResult(0x80043C1F);
// Translator code 97.
inline constexpr Result SE_E_CODE_15392 = MakeResult(0x80043C20);
// Translator code 96.
inline constexpr Result SE_E_CODE_15393 = MakeResult(0x80043C21);
// The buffer is full and more of the attachment's content follows.
inline constexpr Result SE_E_NO_ATTACHMENT_CONTENT = MakeResult(0x80043C22);
// An attachment's data could not be reached.
inline constexpr Result SE_E_CODE_15395 = MakeResult(0x80043C23);
// ISyncEngine::GetSyncSummary when there is no result.
inline constexpr Result SE_E_NO_SYNC_SUMMARY = MakeResult(0x80043C24);

// ---- Names that say what a numbered code means ----

// Initialize of a configuration that is not set up yet (no tables, or no main system): a new one, or one whose first
// setup was cut short. UpdateTables and SetMainSystem come next.
// (ISyncEngine::SetSectionConnector gives the same code when no connector is available.)
inline constexpr Result SE_S_NEW_CONFIGURATION = SE_S_ENGINE_CODE_112;
// The configuration has no tables yet, and the operation needs them.
inline constexpr Result SE_E_NO_TABLES = SE_E_ENGINE_CODE_112;
// A field map could not be read again after its data was cleared.
inline constexpr Result SE_E_FIELD_MAP_RELOAD_FAILED = SE_E_CODE_15051;
// A connector session without its request data.
inline constexpr Result SE_E_NO_REQUEST_DATA = SE_E_CODE_15069;
// A named mutex, such as the lock of a configuration or of its profile, could not be made, locked or released.
inline constexpr Result SE_E_MUTEX_FAILED = SE_E_CODE_15129;
// Memory for a copy of a folder's data could not be allocated.
inline constexpr Result SE_E_FOLDER_COPY_FAILED = SE_E_CODE_15134;
// A table-database call failed; or a connector may not be disabled (the main system, or the last enabled partner); or
// SetSectionConnector found the main section disabled or the partner without a section of its type; or
// GetSectionFileName was asked about a connector that is neither side of the pair.
inline constexpr Result SE_E_TABLES_REFUSED = SE_E_CODE_15136;
// A connector's options call failed.
inline constexpr Result SE_E_CONNECTOR_OPTIONS_FAILED = SE_E_CODE_15144;
// No system in the tables for a connector class identifier: a connector that UpdateTables has not taken in.
inline constexpr Result SE_E_UNKNOWN_CONNECTOR = SE_E_CODE_15315;
// The tables file cannot be opened, or its memory cannot be locked.
inline constexpr Result SE_E_TABLES_NOT_OPEN = SE_E_CODE_15317;
// IConflictResolutionData::ValidateResolution: the merged record would end before it starts.
inline constexpr Result SE_E_RESOLUTION_INVALID = SE_E_CODE_15332;
// IRecordField::GetText of a field without a value.
inline constexpr Result SE_E_FIELD_WITHOUT_VALUE = SE_E_CODE_15341;
// A section's file name cannot be read or written, or the section does not keep its records in a file.
inline constexpr Result SE_E_FILE_NAME_SETTING = SE_E_CODE_15344;
// ISyncEngine::GetConnectorList when the translator engine has no tables open.
inline constexpr Result SE_E_NO_SECTION_TABLE = SE_E_CODE_15347;
// A table lookup found an empty or unreadable record.
inline constexpr Result SE_E_EMPTY_TABLE_RECORD = SE_E_CODE_15348;
// IFieldMap::MapField refused the pair of fields, or IConnectorDataAccess::SelectFolders could not store the choice.
inline constexpr Result SE_E_MAPPING_FAILED = SE_E_CODE_15352;
// The field is not of the type that the operation needs.
inline constexpr Result SE_E_WRONG_FIELD_TYPE = SE_E_CODE_15353;
// The connector refused the section in ISyncEngine::IsValidSectionToConfigure.
inline constexpr Result SE_E_SECTION_NOT_CONFIGURABLE = SE_E_CODE_15367;
// The connector has no section of that type and subtype.
inline constexpr Result SE_E_NO_SUCH_SECTION = SE_E_CODE_15368;
// ISyncEngine::QueryUserList failed.
inline constexpr Result SE_E_USER_LIST_FAILED = SE_E_CODE_15369;
// IConnectorSection::SetEnabled: a connector keeps at least one enabled section.
inline constexpr Result SE_E_LAST_ENABLED_SECTION = SE_E_CODE_15380;
// ISyncEngine::SetSectionConnector: the connector cannot be a partner.
inline constexpr Result SE_E_NOT_A_PARTNER = SE_E_CODE_15381;
// IFilter::AddCondition: the filter has that condition already.
inline constexpr Result SE_E_DUPLICATE_CONDITION = SE_E_CODE_15383;
// A host callback's answer to a connector's request, which the connector receives as a refusal.
inline constexpr Result SE_E_REQUEST_REFUSED = SE_E_CODE_15391;
// An attachment's data could not be reached.
inline constexpr Result SE_E_ATTACHMENT_UNREACHABLE = SE_E_CODE_15395;
// IFilterList::CreateFilter or AddFilter: a filter of that name exists already.
inline constexpr Result SE_E_FILTER_NAME_IN_USE = SE_E_FILTER_CODE_15326;
// A filter name of 65 UTF-8 bytes or more.
inline constexpr Result SE_E_FILTER_NAME_TOO_LONG = SE_E_FILTER_CODE_15328;
// A filter that cannot be stored or used: it has no conditions, a condition has the wrong number of values, or its
// record could not be written or compiled.
inline constexpr Result SE_E_FILTER_INCOMPLETE = SE_E_FILTER_CODE_15331;
// IFilterCondition::SetOperator: the field's type does not allow the operator.
inline constexpr Result SE_E_FILTER_BAD_OPERATOR = SE_E_FILTER_CODE_15333;

// ---- Failures passed through from the layers below ----

// The translator engine is in a run already: Synchronize, SynchronizeAll or Shutdown called from inside a callback.
inline constexpr Result SE_E_TRANSLATOR_BUSY = MakeResult(0x80040026);
// The translator engine has no run open, as when a callback has shut the session down.
inline constexpr Result SE_E_TRANSLATOR_NO_RUN = MakeResult(0x80040027);
// The tables file could not be read or written, as when the disk is full.
inline constexpr Result SE_E_TABLES_IO_FAILED = MakeResult(0x80040006);
// A folder could not be made.
inline constexpr Result SE_E_FOLDER_NOT_CREATED = MakeResult(0x80041B59);
// Memory ran out in the runtime layer.
inline constexpr Result SE_E_RUNTIME_OUT_OF_MEMORY = MakeResult(0x80041B5C);
// A data file of the status store, or the tables file and its working copies, could not be written because the disk
// is full.
inline constexpr Result SE_E_DATA_DISK_FULL = MakeResult(0x8004105C);
// The product parameter store (ISyncEngine::SetParameter) has a version that this library does not read, or its
// table of contents cannot be read.
inline constexpr Result SE_E_PARAMETER_STORE_VERSION = MakeResult(0x80090007);
inline constexpr Result SE_E_PARAMETER_STORE_DAMAGED = MakeResult(0x80092002);

// The compound-file storage's failures. After <windows.h> its macros of the same names and values serve instead.
#ifndef STG_E_INVALIDFUNCTION
inline constexpr Result STG_E_INVALIDFUNCTION = MakeResult(0x80030001);
inline constexpr Result STG_E_FILENOTFOUND = MakeResult(0x80030002);
inline constexpr Result STG_E_PATHNOTFOUND = MakeResult(0x80030003);
inline constexpr Result STG_E_TOOMANYOPENFILES = MakeResult(0x80030004);
inline constexpr Result STG_E_ACCESSDENIED = MakeResult(0x80030005);  // no right to write, or another holds the file
inline constexpr Result STG_E_INVALIDHANDLE = MakeResult(0x80030006);
inline constexpr Result STG_E_INSUFFICIENTMEMORY = MakeResult(0x80030008);
inline constexpr Result STG_E_INVALIDPOINTER = MakeResult(0x80030009);
inline constexpr Result STG_E_NOMOREFILES = MakeResult(0x80030012);
inline constexpr Result STG_E_DISKISWRITEPROTECTED = MakeResult(0x80030013);
inline constexpr Result STG_E_SEEKERROR = MakeResult(0x80030019);
inline constexpr Result STG_E_WRITEFAULT = MakeResult(0x8003001D);
inline constexpr Result STG_E_READFAULT = MakeResult(0x8003001E);
inline constexpr Result STG_E_SHAREVIOLATION = MakeResult(0x80030020);
inline constexpr Result STG_E_LOCKVIOLATION = MakeResult(0x80030021);
inline constexpr Result STG_E_FILEALREADYEXISTS = MakeResult(0x80030050);  // also: a file that is no compound file
inline constexpr Result STG_E_INVALIDPARAMETER = MakeResult(0x80030057);
inline constexpr Result STG_E_MEDIUMFULL = MakeResult(0x80030070);  // the disk is full
inline constexpr Result STG_E_INVALIDHEADER = MakeResult(0x800300FB);
inline constexpr Result STG_E_INVALIDNAME = MakeResult(0x800300FC);
inline constexpr Result STG_E_UNKNOWN = MakeResult(0x800300FD);
inline constexpr Result STG_E_INVALIDFLAG = MakeResult(0x800300FF);
inline constexpr Result STG_E_INUSE = MakeResult(0x80030100);
inline constexpr Result STG_E_REVERTED = MakeResult(0x80030102);
inline constexpr Result STG_E_CANTSAVE = MakeResult(0x80030103);
inline constexpr Result STG_E_OLDFORMAT = MakeResult(0x80030104);
inline constexpr Result STG_E_DOCFILECORRUPT = MakeResult(0x80030109);
#endif

namespace detail {

struct NamedResult {
  Result code;
  const char* name;
};

#define ZRBOND_NAMED_RESULT(code) {code, #code}
inline constexpr NamedResult kNamedResults[] = {
    {kOk, "OK"},
    ZRBOND_NAMED_RESULT(E_NOTIMPL),
    ZRBOND_NAMED_RESULT(E_NOINTERFACE),
    ZRBOND_NAMED_RESULT(E_POINTER),
    ZRBOND_NAMED_RESULT(E_FAIL),
    ZRBOND_NAMED_RESULT(E_UNEXPECTED),
    ZRBOND_NAMED_RESULT(E_ACCESSDENIED),
    ZRBOND_NAMED_RESULT(E_OUTOFMEMORY),
    ZRBOND_NAMED_RESULT(E_INVALIDARG),
    ZRBOND_NAMED_RESULT(SE_S_NEW_CONFIGURATION),
    ZRBOND_NAMED_RESULT(SE_S_CONNECTOR_4260),
    ZRBOND_NAMED_RESULT(SE_S_TRANSLATE_4252),
    ZRBOND_NAMED_RESULT(SE_S_TRANSLATE_4250),
    ZRBOND_NAMED_RESULT(SE_S_SECTION_SKIPPED),
    ZRBOND_NAMED_RESULT(SE_S_CONNECTOR_4262),
    ZRBOND_NAMED_RESULT(SE_E_DATA_NOT_FOUND),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15004),
    ZRBOND_NAMED_RESULT(SE_E_NO_SECTION_DATA),
    ZRBOND_NAMED_RESULT(SE_E_OUT_OF_MEMORY),
    ZRBOND_NAMED_RESULT(SE_E_NO_CONNECTOR_INFO),
    ZRBOND_NAMED_RESULT(SE_E_NO_SYSTEM_RECORD),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15011),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15012),
    ZRBOND_NAMED_RESULT(SE_E_CANCELLED),
    ZRBOND_NAMED_RESULT(SE_E_LOAD_LIBRARY_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15021),
    ZRBOND_NAMED_RESULT(SE_E_FILE_ACCESS),
    ZRBOND_NAMED_RESULT(SE_E_FIELD_MAP_NOT_LOADED),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15026),
    ZRBOND_NAMED_RESULT(SE_E_BAD_INDEX),
    ZRBOND_NAMED_RESULT(SE_E_NO_FIELD_LIST),
    ZRBOND_NAMED_RESULT(SE_E_STREAM_NOT_FOUND),
    ZRBOND_NAMED_RESULT(SE_E_PROFILE_OPEN_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_LOCK_TIMEOUT),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15049),
    ZRBOND_NAMED_RESULT(SE_E_FIELD_MAP_RELOAD_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_NO_REQUEST_DATA),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_NOT_READY),
    ZRBOND_NAMED_RESULT(SE_E_STATUS_VERSION),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15095),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_OPERATION_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_ENTRY_POINT_MISSING),
    ZRBOND_NAMED_RESULT(SE_E_NOT_FOUND),
    ZRBOND_NAMED_RESULT(SE_E_INDEX_OUT_OF_RANGE),
    ZRBOND_NAMED_RESULT(SE_E_STATUS_OPEN),
    ZRBOND_NAMED_RESULT(SE_E_STATUS_READ_WRITE),
    ZRBOND_NAMED_RESULT(SE_E_STATUS_CREATE),
    ZRBOND_NAMED_RESULT(SE_E_MEMORY_LOCK_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_INVALID_OBJECT_STATE),
    ZRBOND_NAMED_RESULT(SE_E_NO_CONNECTOR_SESSION),
    ZRBOND_NAMED_RESULT(SE_E_MUTEX_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_NULL_POINTER),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_COPY_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_TABLES_REFUSED),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_MAPPING_INACTIVE),
    ZRBOND_NAMED_RESULT(SE_E_BUFFER_TOO_SMALL),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_OPTIONS_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_NO_TABLES),
    ZRBOND_NAMED_RESULT(SE_E_NOT_INITIALIZED),
    ZRBOND_NAMED_RESULT(SE_E_CONFIGURATION_IN_USE),
    ZRBOND_NAMED_RESULT(SE_E_LOGGING_DLL_NOT_LOADED),
    ZRBOND_NAMED_RESULT(SE_E_PROFILE_RECORD_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_UNKNOWN_CONNECTOR),
    ZRBOND_NAMED_RESULT(SE_E_NO_SECTIONS),
    ZRBOND_NAMED_RESULT(SE_E_TABLES_NOT_OPEN),
    ZRBOND_NAMED_RESULT(SE_E_CREATE_FOLDER_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_MAP_MISMATCH),
    ZRBOND_NAMED_RESULT(SE_E_FIELD_READ_ONLY),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_TOO_FEW_VALUES),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_TOO_MANY_VALUES),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_BAD_VALUE),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_BAD_TYPE),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_NAME_IN_USE),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_NOT_STORED),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_NAME_TOO_LONG),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_MISMATCH),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_TOO_LONG),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_INCOMPLETE),
    ZRBOND_NAMED_RESULT(SE_E_RESOLUTION_INVALID),
    ZRBOND_NAMED_RESULT(SE_E_FILTER_BAD_OPERATOR),
    ZRBOND_NAMED_RESULT(SE_E_OBJECT_CREATE_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_NO_SYNC_STATUS),
    ZRBOND_NAMED_RESULT(SE_E_NO_FOLDER),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_NOT_SELECTABLE),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_SIDE_A_EMPTY),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_REQUEST_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_FIELD_WITHOUT_VALUE),
    ZRBOND_NAMED_RESULT(SE_E_INVALID_KIND),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15343),
    ZRBOND_NAMED_RESULT(SE_E_FILE_NAME_SETTING),
    ZRBOND_NAMED_RESULT(SE_E_NO_SECTION_TABLE),
    ZRBOND_NAMED_RESULT(SE_E_EMPTY_TABLE_RECORD),
    ZRBOND_NAMED_RESULT(SE_E_END_OF_LIST),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_SIDE_B_EMPTY),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_NOT_MAPPED),
    ZRBOND_NAMED_RESULT(SE_E_MAPPING_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_WRONG_FIELD_TYPE),
    ZRBOND_NAMED_RESULT(SE_E_CONVERSION_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_NO_ATTACHMENT_DATA),
    ZRBOND_NAMED_RESULT(SE_E_BAD_SECTION_INDEX),
    ZRBOND_NAMED_RESULT(SE_E_ATTACHMENT_NOT_OPEN),
    ZRBOND_NAMED_RESULT(SE_E_ATTACHMENT_XFER_NOT_READY),
    ZRBOND_NAMED_RESULT(SE_E_BAD_CONFIGURATION_NAME),
    ZRBOND_NAMED_RESULT(SE_E_SECTION_NOT_CONFIGURABLE),
    ZRBOND_NAMED_RESULT(SE_E_NO_SUCH_SECTION),
    ZRBOND_NAMED_RESULT(SE_E_USER_LIST_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_ERROR_REPORTED),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15371),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_NO_DATA),
    ZRBOND_NAMED_RESULT(SE_E_SYNC_CANCELLED),
    ZRBOND_NAMED_RESULT(SE_E_SECTION_SKIPPED),
    ZRBOND_NAMED_RESULT(SE_E_LAST_ENABLED_SECTION),
    ZRBOND_NAMED_RESULT(SE_E_NOT_A_PARTNER),
    ZRBOND_NAMED_RESULT(SE_E_DUPLICATE_CONDITION),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_INFO_FALLBACK),
    ZRBOND_NAMED_RESULT(SE_E_CONNECTOR_INFO_EMPTY),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15387),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15388),
    ZRBOND_NAMED_RESULT(SE_E_SECTION_NOT_SUPPORTED),
    ZRBOND_NAMED_RESULT(SE_E_REQUEST_REFUSED),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15392),
    ZRBOND_NAMED_RESULT(SE_E_CODE_15393),
    ZRBOND_NAMED_RESULT(SE_E_NO_ATTACHMENT_CONTENT),
    ZRBOND_NAMED_RESULT(SE_E_ATTACHMENT_UNREACHABLE),
    ZRBOND_NAMED_RESULT(SE_E_NO_SYNC_SUMMARY),
    ZRBOND_NAMED_RESULT(SE_E_TRANSLATOR_BUSY),
    ZRBOND_NAMED_RESULT(SE_E_TRANSLATOR_NO_RUN),
    ZRBOND_NAMED_RESULT(SE_E_TABLES_IO_FAILED),
    ZRBOND_NAMED_RESULT(SE_E_FOLDER_NOT_CREATED),
    ZRBOND_NAMED_RESULT(SE_E_RUNTIME_OUT_OF_MEMORY),
    ZRBOND_NAMED_RESULT(SE_E_DATA_DISK_FULL),
    ZRBOND_NAMED_RESULT(SE_E_PARAMETER_STORE_VERSION),
    ZRBOND_NAMED_RESULT(SE_E_PARAMETER_STORE_DAMAGED),
    ZRBOND_NAMED_RESULT(STG_E_INVALIDFUNCTION),
    ZRBOND_NAMED_RESULT(STG_E_FILENOTFOUND),
    ZRBOND_NAMED_RESULT(STG_E_PATHNOTFOUND),
    ZRBOND_NAMED_RESULT(STG_E_TOOMANYOPENFILES),
    ZRBOND_NAMED_RESULT(STG_E_ACCESSDENIED),
    ZRBOND_NAMED_RESULT(STG_E_INVALIDHANDLE),
    ZRBOND_NAMED_RESULT(STG_E_INSUFFICIENTMEMORY),
    ZRBOND_NAMED_RESULT(STG_E_INVALIDPOINTER),
    ZRBOND_NAMED_RESULT(STG_E_NOMOREFILES),
    ZRBOND_NAMED_RESULT(STG_E_DISKISWRITEPROTECTED),
    ZRBOND_NAMED_RESULT(STG_E_SEEKERROR),
    ZRBOND_NAMED_RESULT(STG_E_WRITEFAULT),
    ZRBOND_NAMED_RESULT(STG_E_READFAULT),
    ZRBOND_NAMED_RESULT(STG_E_SHAREVIOLATION),
    ZRBOND_NAMED_RESULT(STG_E_LOCKVIOLATION),
    ZRBOND_NAMED_RESULT(STG_E_FILEALREADYEXISTS),
    ZRBOND_NAMED_RESULT(STG_E_INVALIDPARAMETER),
    ZRBOND_NAMED_RESULT(STG_E_MEDIUMFULL),
    ZRBOND_NAMED_RESULT(STG_E_INVALIDHEADER),
    ZRBOND_NAMED_RESULT(STG_E_INVALIDNAME),
    ZRBOND_NAMED_RESULT(STG_E_UNKNOWN),
    ZRBOND_NAMED_RESULT(STG_E_INVALIDFLAG),
    ZRBOND_NAMED_RESULT(STG_E_INUSE),
    ZRBOND_NAMED_RESULT(STG_E_REVERTED),
    ZRBOND_NAMED_RESULT(STG_E_CANTSAVE),
    ZRBOND_NAMED_RESULT(STG_E_OLDFORMAT),
    ZRBOND_NAMED_RESULT(STG_E_DOCFILECORRUPT),
};
#undef ZRBOND_NAMED_RESULT

}  // namespace detail

// A name for a code, for a host's messages and logs: that of the code ("SE_E_NULL_POINTER", "STG_E_MEDIUMFULL"), else
// that of its family ("connector error", "storage error", "Windows error", "error number of a lower layer"), else
// empty. A code with two names gets the one that says what it means.
constexpr const char* ResultName(Result code) {
  for (const detail::NamedResult& named : detail::kNamedResults) {
    if (named.code == code) return named.name;
  }
  constexpr uint32_t kFamilyMask = 0xFFFF0000;
  constexpr struct {
    uint32_t family;
    const char* name;
  } kFamilies[] = {
      {0x82BC0000, "connector error"},
      {0x80030000, "storage error"},
      {0x80070000, "Windows error"},
  };
  const auto bits = static_cast<uint32_t>(code);
  for (const auto& family : kFamilies) {
    if ((bits & kFamilyMask) == family.family) return family.name;
  }
  // Facility 4 outside the library's own numbers, and a negative number passed on as it is.
  constexpr uint32_t kOwnFirst = 15000;
  constexpr uint32_t kOwnLast = 15396;
  const uint32_t number = bits & 0xFFFF;
  const bool lower_layer = (bits & kFamilyMask) == 0x80040000 && (number < kOwnFirst || number > kOwnLast);
  if (lower_layer || (bits & kFamilyMask) == kFamilyMask) return "error number of a lower layer";
  return "";
}

}  // namespace zrbond
