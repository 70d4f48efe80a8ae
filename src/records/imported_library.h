// The outside libraries that the record model depends on: for comparing fields, for attachments and for attendees.
#pragma once

#include <initializer_list>

#include "platform/module.h"

namespace zrbond {

// A library in this module's own folder. It is never unloaded, since a host may hold objects that it made for as long
// as it likes. Keep one in a function-local static, so that it is loaded on first use:
//
//   static const ImportedLibrary library("zrtif32.dll");
//   static auto* const differ = library.Find<FieldValuesDifferFunction>({"_TIFFieldValuesDifferEx"});
//
// A missing library or entry point is logged.
class ImportedLibrary {
 public:
  explicit ImportedLibrary(const char* file_name);

  // The entry point with the first of these names that the library exports; compilers decorate names differently. Null
  // when there is none, or no library.
  template <typename Function>
  Function* Find(std::initializer_list<const char*> names) const {
    return reinterpret_cast<Function*>(FindFirst(names));
  }

 private:
  platform::EntryPoint FindFirst(std::initializer_list<const char*> names) const;

  platform::ModuleHandle module_ = nullptr;
};

}  // namespace zrbond
