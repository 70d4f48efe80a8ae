/*
 * Registers component categories and lists the classes that implement them, through COM's standard
 * category manager. The methods pass their work along in the shared State: Start comes first
 * because both Open methods create COM objects, OpenRegistrar prepares Register, and
 * OpenInformation, FindClasses and ReadClasses follow in that order. Register, FindClasses and
 * ReadClasses return E_UNEXPECTED when the interface they need is absent.
 */
#include "platform/categories.h"

#include <comcat.h>

#include "platform/environment.h"
#include "platform/return_if.h"
#include "platform/windows/com.h"

namespace zrbond::platform {

struct CategoryManager::State {
  windows::ComUse com;
  windows::ComPtr<ICatRegister> registrar;
  windows::ComPtr<ICatInformation> information;
  windows::ComPtr<IEnumGUID> classes;
};

CategoryManager::CategoryManager() : state_(std::make_unique<State>()) {}

CategoryManager::~CategoryManager() = default;

bool CategoryManager::Exists() { return !ReadEnvironment(kRegistryVariable); }

Result CategoryManager::Start() { return Exists() ? state_->com.Start() : E_NOTIMPL; }

Result CategoryManager::OpenRegistrar() {
  return state_->registrar.Create(CLSID_StdComponentCategoriesMgr, CLSCTX_INPROC_SERVER, IID_ICatRegister);
}

Result CategoryManager::Register(const Guid& category) {
  if (!state_->registrar) return E_UNEXPECTED;
  CATEGORYINFO description = {.catid = windows::SystemGuidOf(category)};
  return state_->registrar->RegisterCategories(1, &description);
}

Result CategoryManager::OpenInformation() {
  return state_->information.Create(CLSID_StdComponentCategoriesMgr,
                                    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                    IID_ICatInformation);
}

Result CategoryManager::FindClasses(std::span<const Guid> categories) {
  // This count tells the system to list classes whatever categories they require of their host,
  // which is why the array after it may be null.
  constexpr ULONG kAnyRequirements = 0xFFFFFFFF;
  if (!state_->information) return E_UNEXPECTED;
  std::vector<CATID> wanted;
  for (const Guid& category : categories) wanted.push_back(windows::SystemGuidOf(category));
  return state_->information->EnumClassesOfCategories(static_cast<ULONG>(wanted.size()), wanted.data(),
                                                      kAnyRequirements, nullptr, state_->classes.Receive());
}

Result CategoryManager::ReadClasses(std::vector<Guid>* classes) {
  constexpr ULONG kBatchSize = 256;
  if (!state_->classes) return E_UNEXPECTED;
  // S_FALSE marks the last, short batch and is no failure, so its entries are stored before the
  // loop ends: 300 classes arrive as 256 with S_OK, then 44 with S_FALSE. The enumerator is not
  // rewound, so another call needs another FindClasses.
  for (HRESULT result = S_OK; result == S_OK;) {
    GUID batch[kBatchSize];
    ULONG count = 0;
    result = state_->classes->Next(kBatchSize, batch, &count);
    RETURN_IF_FAILED(windows::ResultOf(result));
    for (const GUID& class_id : std::span(batch, count)) classes->push_back(windows::GuidOf(class_id));
  }
  return kOk;
}

}  // namespace zrbond::platform
