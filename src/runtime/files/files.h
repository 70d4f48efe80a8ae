// Opening files the way the library's file formats expect, and making folders. Paths are UTF-8 unless typed otherwise.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file.h"
#include "runtime/errors/error_numbers.h"

namespace zrbond {

// Opens a file that others may still read, in one of the modes kRead to kReadWrite. Opening for reading also succeeds
// while somebody else is writing. kOk, or kFailed with `file` closed and the reason in *error, when that is given.
RuntimeError ZRUTOpenFile(std::string_view path, platform::OpenMode mode, platform::File* file,
                          platform::Error* error = nullptr);
RuntimeError ZRUTOpenFileW(std::u16string_view path, platform::OpenMode mode, platform::File* file,
                           platform::Error* error = nullptr);

// Both answer kOk or kFailed. The text is written without a NUL.
RuntimeError ZRUTWriteString(std::string_view text, const platform::FileView& file);
RuntimeError ZRUTCloseFile(platform::File* file);

// Makes every missing folder of the path. kOk when the folder exists afterwards, kFailed for null, else
// kFolderNotCreated.
RuntimeError ZRUTCreateDirectoryPath(const char* path);

}  // namespace zrbond
