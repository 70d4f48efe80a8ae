#include "engine/run/connector_data_access.h"

#include <utility>

#include "connectors/fields/field_definitions.h"
#include "engine/run/run_flags.h"
#include "engine/run/synchronize_manager.h"
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "platform/return_if.h"
#include "records/attachments/app_attach_xfer.h"
#include "records/record_list.h"
#include "runtime/errors/result_translation.h"
#include "tables/table_walks.h"
#include "zrbond/connectors.h"
#include "zrbond/owned.h"
#include "zrbond/section_data.h"

namespace zrbond {
namespace {

// The field list of a system's section. Unlike the look-ups that only need some list of the section, this one does not
// pass over a list of the section's system and type that cannot be read (its field count claims more than it holds):
// that ends the search with SE_E_NOT_FOUND rather than building the template from a list further on.
[[nodiscard]] Result ReadSectionFieldList(TableDatabase& tables, int system, const SectionRecord& section,
                                          FieldList* list) {
  for (const int index : FieldListIndexesOf(tables, system, section.SectionType)) {
    FieldList candidate;
    if (ZRTBReadFieldList(tables, index, &candidate) != kTableOk) return SE_E_NOT_FOUND;
    if (candidate.head.SECID == section.SectionID) {
      *list = std::move(candidate);
      return kOk;
    }
  }
  return SE_E_NOT_FOUND;
}

}  // namespace

Result CSyncEngineImpl::GetConnectorDataAccess(const Guid* connector, int32_t type, int32_t subtype,
                                               IConnectorDataAccess** access) {
  if (!connector || !access) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    if (!main_system()) return SE_E_NOT_INITIALIZED;
    CConnectorRecordHolder holder;
    RETURN_IF_FAILED(LoadConnector(m_ConfigurationMgr, connector, &holder));
    const System& system = *holder.system();
    int32_t section = 0;
    RETURN_IF_FAILED(FindUsableSection(system, type, subtype, &section));
    // The position names the pair too, and pairing some other section would wipe its settings.
    const std::vector<SectionRecord>& main_sections = main_system()->sections;
    if (!InRange(section, main_sections) || main_sections[section].SectionType != type) return SE_E_CONNECTOR_MISMATCH;

    CZRXProfile profile(m_ConfigurationMgr.GetProfilePath());
    RETURN_IF_FAILED(ResultFromProfileError(profile.Load(ProfileNumber(section))));
    if (profile.partner_system_id != system.head.SysID) RETURN_IF_FAILED(SetSectionConnector(section, connector));

    auto object = std::make_unique<CConnectorDataAccessImpl>(section, *this, system);
    if (!object->Open()) return SE_E_FOLDER_MAPPING_INACTIVE;
    *access = m_RuntimeObject.Adopt(std::move(object));
    return kOk;
  });
}

CConnectorDataAccessImpl::CConnectorDataAccessImpl(int32_t section, CSyncEngineImpl& engine, System system)
    : section_(section), engine_(engine), system_(std::move(system)) {}

bool CConnectorDataAccessImpl::Open() {
  if (section_record().AccessType != kSectionAccessFolders) return true;
  folder_map_ =
      std::make_unique<CFolderMapImpl>(section_, engine_.sessions(), engine_.configuration(), system_, system_);
  return Adopt(folder_map_.get())->IsActive();
}

Result CConnectorDataAccessImpl::SelectFolders(const FolderSelection* folders, int32_t count) {
  RETURN_IF_FAILED(CheckValid());
  if (!folder_map_) return kOk;
  if (!folders && count > 0) return SE_E_NULL_POINTER;
  for (int32_t i = 0; i < count; ++i) {
    const auto key_size = static_cast<int32_t>(folders[i].key_size);
    IgnoreFailure(
        folder_map_->MapFoldersById(folders[i].key, key_size, folders[i].key, key_size, /*with_sub_folders=*/0),
        "a folder that cannot be paired is left out");
  }
  int32_t saved = 0;
  IgnoreFailure(folder_map_->Save(&saved), "a save that stored nothing has its own answer below");
  return saved ? kOk : SE_E_CODE_15352;
}

Result CConnectorDataAccessImpl::GetFolderList(IFolderList** folders) {
  RETURN_IF_FAILED(CheckValid());
  if (!folder_map_) return kOk;
  return Failed(folder_map_->GetFolderListB(folders)) ? SE_E_NOT_FOUND : kOk;
}

Result CConnectorDataAccessImpl::ReadRecords(IRecordList** records, uint32_t* value, const void* query) {
  if (!value || !query) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  Owned<IRecordList> list;
  RETURN_IF_FAILED(Guarded([&] {
    list.reset(new CRecordListImpl);
    return kOk;
  }));
  TranslatorContext& context = engine_.context();
  context.read_records = list.get();
  context.read_value = *value;
  context.read_query = query;
  // The request is withdrawn whatever happens, for the list does not outlive the call unless the host takes it.
  const Result result = Guarded([&] { return Run(kRunReadsRecords); });
  context.read_records = nullptr;
  context.read_query = nullptr;
  *value = context.read_value;
  if (records && Succeeded(result)) *records = list.release();
  return result;
}

Result CConnectorDataAccessImpl::TransferAttachments(const void* source, const void* target, IAttachmentData* handler) {
  if (!source || !target) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  const RefPtr<IVqAttachXfer> transfer = CreateAppAttachXfer(handler);
  if (!transfer) return SE_E_OUT_OF_MEMORY;
  TranslatorContext& context = engine_.context();
  context.transfer_target = target;
  context.transfer_handler = handler;
  context.transfer = transfer.get();
  const Result result = Guarded([&] { return Run(kRunTransfersAttachments); });
  context.transfer_target = nullptr;
  context.transfer_handler = nullptr;
  context.transfer = nullptr;
  return result;
}

Result CConnectorDataAccessImpl::GetRecordTemplate(IRecordList** records) {
  RETURN_IF_FAILED(CheckValid());
  if (!records) return SE_E_NULL_POINTER;
  return WithTables(engine_.configuration(), [&](TableDatabase& tables) {
    const SectionRecord& section = section_record();
    FieldList list;
    RETURN_IF_FAILED(ReadSectionFieldList(tables, system_.head.SysID, section, &list));
    std::vector<FieldDefinition> definitions = MakeFieldDefinitions(list.fields);
    for (FieldDefinition& definition : definitions) definition.next = definition.previous = kNoFieldIndex;
    *records = new CRecordListImpl(definitions);
    return kOk;
  });
}

Result CConnectorDataAccessImpl::StoreReadDirection() {
  Owned<ISectionData> data;
  RETURN_IF_FAILED(engine_.GetSectionData(section_, Out(data), nullptr));
  RETURN_IF_FAILED(data->SetDirection(kSectionDirectionExtendedToMain));
  return engine_.SetSectionData(section_, data.get(), nullptr);
}

Result CConnectorDataAccessImpl::Run(uint32_t run_flag) {
  RETURN_IF_FAILED(StoreReadDirection());
  ScopedRunFlags run_flags(engine_.context());
  run_flags.Set(run_flag);
  CSynchronizeManager run(engine_);
  Result result = run.Prepare(section_);
  if (Succeeded(result)) result = run.Translate(section_, nullptr);
  const Result finished = run.Finish();
  return Failed(result) ? result : finished;
}

}  // namespace zrbond
