// Direct access to the data of one section of one connector, outside a synchronization.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

class IAttachmentData;
class IFolderList;
class IRecordList;

// A folder's key, as IFolder hands it out.
struct FolderSelection {
  const void* key;
  uint32_t key_size;
};

// From ISyncEngine::GetConnectorDataAccess. Once the session has shut down, everything but Release gives
// SE_E_INVALID_OBJECT_STATE.
//
// Data access changes the section pair for good: the section is paired with the connector in place of any other
// partner, and every run stores direction 6 and a new last-sync time. Give it a configuration of its own, whose main
// system is that connector.
class IConnectorDataAccess {
 public:
  // Chooses the folders that later runs work on; a key that names no folder is passed over. SE_E_MAPPING_FAILED when
  // the choice could not be stored. Does nothing for a section without folders.
  [[nodiscard]] virtual Result SelectFolders(const FolderSelection* folders, int32_t count) = 0;

  // The connector's top-level folders; the caller releases the list. SE_E_NOT_FOUND when they cannot be listed. For a
  // section without folders it succeeds and leaves *folders as it is.
  [[nodiscard]] virtual Result GetFolderList(IFolderList** folders) = 0;

  // Reads the section's records in one run of the translator engine. When `records` is given and the run succeeds it
  // receives them, and the caller releases the list. The translator engine decides what *value (in and out) and `query`
  // mean; neither may be null. Fails as ISyncEngine::Synchronize does.
  [[nodiscard]] virtual Result ReadRecords(IRecordList** records, uint32_t* value, const void* query) = 0;

  // Lets the connector pull attachments from `handler` in one run of the translator engine, which decides what `target`
  // means; `handler` is used during the call only. `source` is not used; neither may be null. SE_E_OUT_OF_MEMORY when
  // the transfer cannot be set up; otherwise fails as ISyncEngine::Synchronize does.
  [[nodiscard]] virtual Result TransferAttachments(const void* source, const void* target,
                                                   IAttachmentData* handler) = 0;

  // An empty list whose AddNewRecord makes records with the section's fields; the caller releases it. SE_E_NOT_FOUND
  // when the section has no readable field list.
  [[nodiscard]] virtual Result GetRecordTemplate(IRecordList** records) = 0;

  // Destroys the object.
  virtual void Release() = 0;

 protected:
  ~IConnectorDataAccess() = default;
};

}  // namespace zrbond
