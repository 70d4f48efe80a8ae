// The COM component categories manager, which lists the classes that implement a category.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "zrbond/base.h"

namespace zrbond::platform {

// One conversation with the manager. Call the steps in the order declared, each only after those before it have
// succeeded (a failed Register does not count). Each gives the system's own result, so that the caller can tell which
// step failed and why. The destructor releases the manager and ends the use of COM if Start began it.
class CategoryManager {
 public:
  CategoryManager();
  ~CategoryManager();

  // False where there is no manager to start (see Start), so that its absence need not be taken for a failure.
  static bool Exists();

  // Initialises COM for the calling thread. Fails where there is no manager: on Linux, and with a private registry
  // (see registry.h), which the manager would not see. The caller then scans the registry.
  [[nodiscard]] Result Start();

  [[nodiscard]] Result OpenRegistrar();
  // Registers the category with locale 0 and an empty description.
  [[nodiscard]] Result Register(const Guid& category);

  [[nodiscard]] Result OpenInformation();
  // Asks for the classes that implement at least one of the categories, whatever categories they require.
  [[nodiscard]] Result FindClasses(std::span<const Guid> categories);
  // Appends the classes found.
  [[nodiscard]] Result ReadClasses(std::vector<Guid>* classes);

 private:
  struct State;

  std::unique_ptr<State> state_;
};

}  // namespace zrbond::platform
