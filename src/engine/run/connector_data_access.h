// A host's direct access to one section of a connector, which is paired with itself for the purpose.
#pragma once

#include <cstdint>
#include <memory>

#include "connectors/folders/folder_map.h"
#include "runtime/interface/runtime_object.h"
#include "tables/whole_records.h"
#include "zrbond/connector_data_access.h"

namespace zrbond {

class CSyncEngineImpl;

// To be adopted into the engine session's tree: once it is invalid it no longer touches the session.
class CConnectorDataAccessImpl final : public IConnectorDataAccess, public CRuntimeObject {
 public:
  // `section` is the section's position in `system`, and in the main system too.
  CConnectorDataAccessImpl(int32_t section, CSyncEngineImpl& engine, System system);

  // False for a section with folders whose folder map is not active. Only an open object is handed out.
  bool Open();

  [[nodiscard]] Result SelectFolders(const FolderSelection* folders, int32_t count) override;
  [[nodiscard]] Result GetFolderList(IFolderList** folders) override;
  [[nodiscard]] Result ReadRecords(IRecordList** records, uint32_t* value, const void* query) override;
  [[nodiscard]] Result TransferAttachments(const void* source, const void* target, IAttachmentData* handler) override;
  [[nodiscard]] Result GetRecordTemplate(IRecordList** records) override;
  void Release() override { delete this; }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }

 private:
  const SectionRecord& section_record() const { return system_.sections[section_]; }
  [[nodiscard]] Result StoreReadDirection();
  // One run of the pair, which the run flag tells the translator what it is for. Does not throw.
  [[nodiscard]] Result Run(uint32_t run_flag);

  int32_t section_;
  CSyncEngineImpl& engine_;
  System system_;
  std::unique_ptr<CFolderMapImpl> folder_map_;  // null for a section without folders
};

}  // namespace zrbond
