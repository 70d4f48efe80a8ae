// The files that the file-based sides of a pair work on.
#include "engine/sync_engine.h"
#include "platform/text.h"
#include "runtime/errors/result_translation.h"
#include "runtime/interface/text_in.h"
#include "runtime/interface/text_out.h"
#include "zrbond/connectors.h"
#include "zrbond/owned.h"
#include "zrbond/section_data.h"

namespace zrbond {
namespace {

constexpr size_t kMaxFileNameBytes = sizeof(ProfileRecord::main_file_name) - 1;

// Whether the connector's first section of that type and subtype keeps its records in a file.
[[nodiscard]] Result IsFileBasedSection(IConnectorInfo& connector, const SectionRecord& wanted, bool* file_based) {
  Owned<IConnectorSectionsList> sections;
  RETURN_IF_FAILED(connector.GetSections(Out(sections)));
  *file_based = false;
  for (int32_t i = 0;; ++i) {
    Owned<IConnectorSection> section;
    const Result found = sections->GetItem(i, Out(section));
    if (Failed(found)) return found == SE_E_INDEX_OUT_OF_RANGE ? kOk : found;
    uint32_t type = 0;
    uint32_t subtype = 0;
    RETURN_IF_FAILED(section->GetSectionType(&type, &subtype));
    if (type != wanted.SectionType || subtype != wanted.SectionSubType) continue;

    uint32_t access = 0;
    RETURN_IF_FAILED(section->GetAccessType(&access));
    *file_based = access == kSectionAccessFile;
    return kOk;
  }
}

// SE_E_CODE_15344 unless the connector has a file-based counterpart of `section`.
[[nodiscard]] Result NameFileBasedConnector(ISyncEngine& engine, const Guid& connector, const SectionRecord& section,
                                            std::string* name) {
  Owned<IConnectorList> connectors;
  RETURN_IF_FAILED(engine.GetConnectorList(Out(connectors)));
  Owned<IConnectorInfo> info;
  RETURN_IF_FAILED(connectors->FindByClsid(&connector, Out(info)));
  RETURN_IF_FAILED(ReadTextAsUtf8([&](Char* buffer, int32_t* size) { return info->GetName(buffer, size); }, name));
  bool file_based = false;
  RETURN_IF_FAILED(IsFileBasedSection(*info, section, &file_based));
  return file_based ? kOk : SE_E_CODE_15344;
}

}  // namespace

// Loads the pair and points `file_name` at the member of `profile` that belongs to the connector's side.
Result CSyncEngineImpl::LoadSectionFileName(const Guid& connector, int32_t section, CZRXProfile* profile,
                                            CountedString** file_name) {
  Owned<ISectionData> data;
  RETURN_IF_FAILED(GetSectionData(section, Out(data), nullptr));
  std::string name;
  RETURN_IF_FAILED(NameFileBasedConnector(*this, connector, main_system()->sections[section], &name));
  profile->path.Assign(m_ConfigurationMgr.GetProfilePath());
  RETURN_IF_FAILED(ResultFromProfileError(profile->Load(ProfileNumber(section))));

  // Both names come from the tables, since the profile keeps only their first 30 bytes.
  std::string partner_name;
  RETURN_IF_FAILED(
      ReadTextAsUtf8([&](Char* buffer, int32_t* size) { return data->GetSystemName(buffer, size); }, &partner_name));
  if (partner_name.empty()) return SE_E_NO_SECTIONS;
  if (name.empty()) return SE_E_NO_SYSTEM_RECORD;
  const bool is_partner = platform::EqualsIgnoreCase(name, partner_name);
  if (!is_partner && !platform::EqualsIgnoreCase(name, FixedText(main_system()->head.SysName))) return SE_E_CODE_15136;
  *file_name = is_partner ? &profile->partner_file_name : &profile->main_file_name;
  return kOk;
}

Result CSyncEngineImpl::GetSectionFileName(const Guid* connector, int32_t section, Char* buffer, int32_t* size) {
  return WhenInitialized([&] {
    if (!connector || !buffer || !size) return SE_E_NULL_POINTER;
    CZRXProfile profile;
    CountedString* stored = nullptr;
    RETURN_IF_FAILED(LoadSectionFileName(*connector, section, &profile, &stored));
    return CopyTextOut(platform::Utf8ToUtf16(stored->view()), buffer, NegativeAsNoRoom(size));
  });
}

Result CSyncEngineImpl::SetSectionFileName(const Guid* connector, int32_t section, const Char* file_name) {
  return WhenInitialized([&] {
    if (!connector || !file_name) return SE_E_NULL_POINTER;
    CZRXProfile profile;
    CountedString* stored = nullptr;
    RETURN_IF_FAILED(LoadSectionFileName(*connector, section, &profile, &stored));
    const std::string name = platform::Utf16ToUtf8(file_name);
    if (name.size() > kMaxFileNameBytes) return SE_E_BUFFER_TOO_SMALL;
    stored->Assign(name);
    return IsFailure(profile.Save(ProfileNumber(section))) ? SE_E_PROFILE_RECORD_FAILED : kOk;
  });
}

}  // namespace zrbond
