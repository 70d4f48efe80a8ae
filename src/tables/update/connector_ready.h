// The parameters that a tables update hands the connector host module.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace zrbond {

// The parameters of one tables update. The connector host module gets them with each request for a connector's tables.
class CConnectorReady {
 public:
  CConnectorReady(int flag, std::string configuration_folder, std::string configuration_name)
      : flag_(flag != 0),
        configuration_folder_(std::move(configuration_folder)),
        configuration_name_(std::move(configuration_name)) {}

  void SetLanguageId(uint16_t language_id) { language_id_ = language_id; }

  bool flag() const { return flag_; }
  const std::string& configuration_folder() const { return configuration_folder_; }
  const std::string& configuration_name() const { return configuration_name_; }
  uint16_t language_id() const { return language_id_; }

 private:
  static constexpr uint16_t kEnglishLanguageId = 1033;

  bool flag_;
  std::string configuration_folder_;
  std::string configuration_name_;
  uint16_t language_id_ = kEnglishLanguageId;
};

}  // namespace zrbond
