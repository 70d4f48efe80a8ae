// Builders of table records, and a tables file to put them in. Link the target table_fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/table_operations.h"

namespace zrbond::test {

struct FieldSketch {
  int32_t code;
  std::string label;  // also the field's name
  int16_t item = kGroupHeadItem;
  char type = 'A';
  uint32_t attribs = 0;
};

struct SectionSketch {
  uint16_t id;
  uint16_t type;
  uint16_t sub_type = 0;
  uint32_t attribs = kSectionEnabled;
};

// An enabled system named "System <id>", whose sections are named "Section <id>".
System MakeSystem(int id, const std::vector<SectionSketch>& sections = {}, const std::string& clsid = "");

FieldRecord MakeField(const FieldSketch& sketch);

// A list named "List", with no field linked.
FieldList MakeFieldList(int system, int section_id, int section_type, const std::vector<FieldSketch>& fields);

// Each of these fails the test when the record cannot be read.
System SystemOf(TableDatabase& tables, int id);
FieldList ListOf(TableDatabase& tables, int index);
FieldMap MapOf(TableDatabase& tables, int id);

// A new tables file, open for writing. Whatever goes wrong fails the test.
class TestTables {
 public:
  explicit TestTables(std::string path);

  const std::string& path() const { return path_; }
  TableDatabase& db() { return db_; }

  void Close();
  // Closes the file and opens it again, which is also when it notices a hub system.
  void Reopen(TableOpenMode mode = kTablesReadWrite);

  // Under its SysID.
  void AddSystem(const System& system);
  // These return the free index or id that they took. A map is described after the two stored lists that it joins.
  int AddList(const FieldList& list);
  int AddBaseMap(int source_list, int target_list, const std::vector<uint16_t>& entries);
  int AddUserMap(int source_list, int target_list, const std::vector<uint16_t>& entries);
  // A map without a record of its own, which uses that of `owner`.
  int AddSharingMap(int owner, MapEnd source, MapEnd target);

  System ReadSystem(int id) { return SystemOf(db_, id); }
  FieldList ReadList(int index) { return ListOf(db_, index); }
  FieldMap ReadMap(int id) { return MapOf(db_, id); }
  MapConfigRecord ReadConfig(int id);

 private:
  int AddMap(const FieldMap& map, uint32_t config_flags);

  std::string path_;
  TableDatabase db_;
};

}  // namespace zrbond::test
