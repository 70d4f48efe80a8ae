#include "tables/update/tables_transaction.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "tables/update/update_errors.h"

namespace zrbond {

bool IsTablesFileMissing(const std::string& path) {
  platform::FileInfo info;
  return platform::IsNotFound(platform::QueryFile(path, &info));
}

TablesTransaction::~TablesTransaction() {
  if (!must_roll_back_) return;
  ZRTBClose(tables_);
  const std::string copy_path = copy_.Release();  // stays if it cannot be put back: it is then the only whole one
  const platform::Error error = platform::RenameFile(copy_path, path_, platform::IfExists::kReplace);
  if (error != platform::kNoError) kUpdateLog.ErrorS("Failed to restore tables file from " + copy_path, error);
}

int32_t TablesTransaction::KeepCopy() {
  // Beside the file, so that putting it back is a rename, which works on a full disk too.
  if (copy_.CreateIn(platform::FolderOf(path_), "ZTB") != platform::kNoError ||
      platform::CopyFileTo(path_, copy_.path(), platform::IfExists::kReplace) != platform::kNoError) {
    return kUpdateLog.ErrorS("Failed to copy tables file - " + path_, kTablesFileNotOpened);
  }
  return kTableOk;
}

int32_t TablesTransaction::Open() {
  const int32_t error = ZRTBOpen(tables_, path_, kTablesReadWrite);
  if (error != kTableOk) return kUpdateLog.ErrorS(path_ + " could not be opened", error);
  must_roll_back_ = true;
  return kTableOk;
}

int32_t TablesTransaction::Commit() {
  const int32_t error = ZRTBClose(tables_);
  if (error != kTableOk) return kUpdateLog.ErrorS(path_ + " could not be written", error);
  must_roll_back_ = false;
  return kTableOk;
}

}  // namespace zrbond
