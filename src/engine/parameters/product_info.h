// The product parameter store "ProdInfo.cfg": named texts, grouped by the PROGID of the product that they belong to.
//
// It is a compound file with one storage for each PROGID and in it one enciphered stream for each parameter. This
// library only writes and removes values; the translator and the connectors read them.
#pragma once

#include <string>

#include "engine/parameters/table_of_contents.h"
#include "platform/compound_file.h"

namespace zrbond {

// The file's "VERSION" stream holds another text than ours.
inline constexpr Result kProductInfoBadVersion = MakeResult(0x80090007);

// Holds the file exclusively from Open to Close. Texts are UTF-8. Besides the two failures named in these headers,
// results are those of the compound file, and E_INVALIDARG for a PROGID or name beyond kMaxProductInfoKeySize.
class CProdInfo {
 public:
  explicit CProdInfo(const CipherKey& cipher_key) : cipher_key_(cipher_key), products_(cipher_key) {}

  // Creates the folder and the file when they are missing.
  [[nodiscard]] Result Open(const std::string& folder);

  [[nodiscard]] Result WriteParameterValue(const std::string& prog_id, const std::string& name,
                                           const std::string& value);

  // platform::kStoragePathNotFound when there is no such parameter.
  [[nodiscard]] Result RemoveParameterValue(const std::string& prog_id, const std::string& name);

  // Changes are safe only once this has succeeded.
  [[nodiscard]] Result Close() { return file_.Close(); }

 private:
  [[nodiscard]] Result OpenFile(const std::string& folder);
  [[nodiscard]] Result ValidateFileVersion() const;
  [[nodiscard]] Result OpenSubStorage(const std::string& prog_id, platform::Storage* storage);
  [[nodiscard]] Result OpenParameters(const std::string& prog_id, const std::string& name, platform::Storage* storage,
                                      CProdInfoTOC* parameters);
  [[nodiscard]] static Result DestroyStream(const platform::Storage& storage, CProdInfoTOC* parameters,
                                            const std::string& name);

  CipherKey cipher_key_;
  platform::CompoundFile file_;
  CProdInfoTOC products_;
};

}  // namespace zrbond
