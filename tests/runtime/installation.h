// What the product's installer leaves behind.
#pragma once

#include <string>

#include "runtime/files/modules.h"
#include "support/captured_log/captured_log.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace zrbond::test {

// A module that counts as the library, "conn_install.cfg" beside it, and the product's folder in the registry.
class Installation {
 public:
  static constexpr char kProductClass[] = "{0A1B2C3D-0000-4000-8000-0123456789AB}";

  Installation() {
    EXPECT_EQ(library_.Load(library_folder_.Write("library.dll", ReadFileText(BuiltFile("partial_logging.dll")))),
              platform::Error::kOk);
    StoreModuleHandle(library_.handle());
    Register(kProductClass, product_.path());
  }

  ~Installation() {
    ResetLogging();  // lets go of the logging library
    StoreModuleHandle(nullptr);
  }

  void Register(const std::string& product_class, const std::string& product_path) const {
    library_folder_.Write("conn_install.cfg", "[Customer Identification]\r\nProductGUID=" + product_class + "\r\n");
    registry_.Set("CLSID\\" + product_class, "ProductPath", product_path);
  }

  void AddLoggingLibrary(std::string_view built_module) const {
    product_.Write("VqKDLog.dll", ReadFileText(BuiltFile(built_module)));
  }

  platform::ModuleHandle library() const { return library_.handle(); }
  const TempFolder& product() const { return product_; }
  const ScopedRegistry& registry() const { return registry_; }

 private:
  ScopedRegistry registry_;
  TempFolder library_folder_;
  TempFolder product_;
  platform::Module library_;
};

}  // namespace zrbond::test
