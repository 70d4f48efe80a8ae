// A machine on which the three sample connectors are installed, as copies that a test may change.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sample_connectors/sample_connectors.h"
#include "support/environment.h"
#include "support/temp_folder.h"
#include "tables/table_database.h"

namespace zrbond::test {

class UpdateFixture : public testing::Test {
 protected:
  // From the name of a field to the name of its partner.
  using Pairs = std::map<std::string, std::string>;

  UpdateFixture();
  // Checks that nothing but the tables and their archive was left behind.
  ~UpdateFixture() override;

  // Writes the connector's file and registers it.
  void Install(const Guid& class_id, const std::string& file_name, const std::string& bytes, uint32_t category = 0);
  // Installs a sample connector with one part of its text replaced.
  void Change(const standin::SampleConnector& connector, std::string_view part, std::string_view replacement);

  TableError Update(const CategoryMask& mask = standin::kSampleCategories);

  // The rest open the tables file for the call.
  std::vector<std::string> SystemNames() const;
  size_t ListCount() const;
  // Stores the maps between Desk and the partner, for all sections.
  void PairDeskWith(const standin::SampleConnector& partner) const;
  // The stored map from a section of Desk to one of the partner, each given by its position.
  Pairs DeskPairs(int desk_section, const standin::SampleConnector& partner, int partner_section) const;
  Pairs DeskToPhoneAddresses() const;

  TempFolder connectors_;
  TempFolder configuration_;
  std::string tables_path_ = configuration_.Path("Tables.ztb");
  std::vector<uint32_t> progress_;  // of the last update
  ScopedRegistry registry_;

 private:
  TempFolder temporary_;
  ScopedTemporaryFolder use_temporary_{temporary_.path()};
};

}  // namespace zrbond::test
