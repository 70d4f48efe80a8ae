// Linux has no COM, so there is no manager to talk to.
#include "platform/categories.h"

namespace zrbond::platform {

struct CategoryManager::State {};

CategoryManager::CategoryManager() = default;

CategoryManager::~CategoryManager() = default;

bool CategoryManager::Exists() { return false; }

Result CategoryManager::Start() { return E_NOTIMPL; }

Result CategoryManager::OpenRegistrar() { return E_UNEXPECTED; }

Result CategoryManager::Register(const Guid& /*category*/) { return E_UNEXPECTED; }

Result CategoryManager::OpenInformation() { return E_UNEXPECTED; }

Result CategoryManager::FindClasses(std::span<const Guid> /*categories*/) { return E_UNEXPECTED; }

Result CategoryManager::ReadClasses(std::vector<Guid>* /*classes*/) { return E_UNEXPECTED; }

}  // namespace zrbond::platform
