// A configuration's tables, its main system, and the profile that follows that system.
#include "bridge/application_list.h"
#include "bridge/translator.h"
#include "engine/parameters/parameter_names.h"
#include "engine/sync_engine.h"
#include "platform/compound_file.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/result_translation.h"
#include "runtime/interface/text_out.h"
#include "tables/connector_lookup.h"
#include "tables/update/tables_update.h"

namespace zrbond {
namespace {

// Passed on to the connector host with every request for tables.
constexpr int kTablesUpdateFlag = 1;

// Any other file is taken for one that the host keeps for its own purposes.
bool MayBeSessionTables(std::string_view path) {
  const std::string name = platform::SplitPath(path).base_name;
  return name.empty() || platform::EqualsIgnoreCase(name, "tables");
}

// kOk when the stored profile's last pair knows its section, SE_E_NO_SYSTEM_RECORD when it does not, and a failure
// when the profile cannot be read. A profile is rebuilt header first and then pair by pair, so that a rebuild cut short
// leaves a header that looks whole over pairs that know nothing yet.
[[nodiscard]] Result CheckLastPairKnowsItsSection(const System& system, const std::string& path) {
  if (system.sections.empty()) return kOk;
  const int32_t last = static_cast<int32_t>(system.sections.size()) - 1;
  const SectionRecord& section = system.sections[last];
  CZRXProfile stored(path);
  const ProfileError loaded = stored.Load(ProfileNumber(last));
  if (loaded == kProfileStreamNotFound) return SE_E_NO_SYSTEM_RECORD;
  if (IsFailure(loaded)) return loaded == kProfileRefused ? SE_E_PROFILE_OPEN_FAILED : ResultFromProfileError(loaded);
  const bool knows = stored.section_type == section.SectionType && stored.section_sub_type == section.SectionSubType &&
                     stored.profile_name.view() == FixedText(section.Name);
  return knows ? kOk : SE_E_NO_SYSTEM_RECORD;
}

bool LastPairKnowsItsSection(const System& system, const std::string& path) {
  return Succeeded(CheckLastPairKnowsItsSection(system, path));
}

// Replaces the profile file by one whose pairs know nothing but their sections. `profile` holds the new header.
[[nodiscard]] Result RebuildProfile(const System& system, CZRXProfile& profile) {
  if (IsFailure(profile.CreateZPFFile()) || !profile.ReadWriteHeader(/*write=*/true)) return SE_E_PROFILE_RECORD_FAILED;
  for (int32_t i = 0; InRange(i, system.sections); ++i) {
    if (IsFailure(profile.Load(ProfileNumber(i)))) return SE_E_PROFILE_RECORD_FAILED;
    const SectionRecord& section = system.sections[i];
    profile.profile_name.Assign(FixedText(section.Name));
    profile.section_type = static_cast<int16_t>(section.SectionType);
    profile.section_sub_type = static_cast<int16_t>(section.SectionSubType);
    if (IsFailure(profile.Save(ProfileNumber(i)))) return SE_E_PROFILE_RECORD_FAILED;
  }
  return kOk;
}

}  // namespace

Result CSyncEngineImpl::UpdateTables(const Char* tables_path, const CategoryMask* categories) {
  return WhenInitialized([&] {
    if (!categories) return SE_E_NULL_POINTER;
    const std::string path = tables_path ? platform::Utf16ToUtf8(tables_path) : m_ConfigurationMgr.GetTablesPath();
    CConnectorReady ready(kTablesUpdateFlag, m_ConfigurationMgr.GetConfigurationFolder(),
                          m_ConfigurationMgr.GetConfigurationName());
    ready.SetLanguageId(m_LanguageId);
    {
      const ScopedTablesClosed closed(&context());
      RETURN_IF_FAILED(ResultFromTableError(
          UpdateTablesFromConnectors(categories, TablesProgressCallback, &ready, path, &context())));
    }
    if (MayBeSessionTables(path)) RETURN_IF_FAILED(BuildApplicationList());
    // When the update has removed the main system, the session is simply left without one.
    if (main_system()) {
      IgnoreFailure(m_ConnectorRecordHolder.LoadFromHandle(context().tables, main_system()->head.SysID),
                    "the tables are updated; a main system that cannot be read again is simply left out");
    }
    return kOk;
  });
}

Result CSyncEngineImpl::SetMainSystem(const Guid* connector) {
  return WhenInitialized([&] {
    if (!connector) return SE_E_NULL_POINTER;
    const std::string class_text = platform::GuidToText(*connector);
    {
      const ScopedTablesClosed closed(&context());
      RETURN_IF_FAILED(ResultFromTableError(SetMainSystemForConnector(class_text, m_ConfigurationMgr.GetTablesPath())));
    }
    IgnoreFailure(SetParameter(nullptr, kMainSystemParameter, platform::Utf8ToUtf16(class_text).c_str()),
                  "only products read it; the tables already name the main system");
    RETURN_IF_FAILED(LoadSystemTables());
    return SyncProfileWithSystem();
  });
}

Result CSyncEngineImpl::GetMainSystem(Guid* connector, Char* name, int32_t* size) {
  return WhenInitialized([&] {
    if (!connector && !size) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckConfiguredProfile());
    if (!main_system()) return SE_E_NO_SYSTEM_RECORD;
    const SystemRecord& system = main_system()->head;
    const std::u16string system_name = platform::Utf8ToUtf16(FixedText(system.SysName));
    if (size) RETURN_IF_FAILED(CopyTextOrSizeOut(system_name, name, NegativeAsNoRoom(size)));
    if (connector) *connector = ConnectorClassOf(system);
    return kOk;
  });
}

Result CSyncEngineImpl::GetSectionCount(uint32_t* count) {
  return WhenInitialized([&] {
    if (!main_system()) return SE_E_NO_SYSTEM_RECORD;
    if (!count) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckConfiguredProfile());
    return m_ConnectorRecordHolder.GetSectionCount(count);
  });
}

Result CSyncEngineImpl::LoadSystemTables() {
  const ScopedTablesClosed closed(&context());
  uint16_t system_id = 0;
  RETURN_IF_FAILED(ResultFromTableError(GetTablesMainSystem(m_ConfigurationMgr.GetTablesPath(), &system_id)));
  return m_ConnectorRecordHolder.LoadFromFile(m_ConfigurationMgr.GetTablesPath(), system_id);
}

Result CSyncEngineImpl::BuildApplicationList() {
  m_ConfigurationMgr.FreeTablesHandle();
  platform::GlobalHandle list = nullptr;
  int32_t count = 0;
  RETURN_IF_FAILED(ResultFromEngineCode(
      GetApplicationList(m_ConfigurationMgr.GetModuleFolder().c_str(), context().tables, &list, &count)));
  m_ConfigurationMgr.SetTablesHandle(list, count);
  return kOk;
}

Result CSyncEngineImpl::SyncProfileWithSystem() {
  if (!main_system()) return SE_E_NO_SYSTEM_RECORD;
  CZRXProfile wanted;
  DescribeProfile(&wanted);
  if (platform::PathExists(m_ConfigurationMgr.GetProfilePath())) {
    // A profile that cannot be read just now may well be the right one, and must not be replaced.
    CZRXProfile stored(m_ConfigurationMgr.GetProfilePath());
    if (!stored.ReadWriteHeader(/*write=*/false)) return SE_E_PROFILE_RECORD_FAILED;
    if (stored.main_system_id == wanted.main_system_id && stored.section_count == wanted.section_count &&
        LastPairKnowsItsSection(*main_system(), m_ConfigurationMgr.GetProfilePath())) {
      return kOk;
    }
  }
  return RebuildProfile(*main_system(), wanted);
}

Result CSyncEngineImpl::CheckConfiguredProfile() const {
  CZRXProfile profile(m_ConfigurationMgr.GetProfilePath());
  const Result read = profile.ReadStoredHeader();
  if (read == platform::kStorageNotFound) return SE_E_NO_SYSTEM_RECORD;
  RETURN_IF_FAILED(read);
  if (profile.section_count == 0 || profile.main_system_id < 0) return SE_E_NO_SYSTEM_RECORD;
  return main_system() ? CheckLastPairKnowsItsSection(*main_system(), m_ConfigurationMgr.GetProfilePath()) : kOk;
}

void CSyncEngineImpl::DescribeProfile(CZRXProfile* profile) const {
  profile->path.Assign(m_ConfigurationMgr.GetProfilePath());
  profile->main_system_id = main_system()->head.SysID;
  profile->main_system_name.Assign(FixedText(main_system()->head.SysName));
  profile->section_count = static_cast<int32_t>(main_system()->sections.size());
}

Result CSyncEngineImpl::CheckSectionIndex(int32_t section) const {
  if (!main_system()) return SE_E_NO_SYSTEM_RECORD;
  return InRange(section, main_system()->sections) ? kOk : SE_E_INDEX_OUT_OF_RANGE;
}

}  // namespace zrbond
