#include "tables/update/connector_merge.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/guid.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "tables/maps/field_map_remap.h"
#include "tables/table_walks.h"
#include "tables/transfer/table_import.h"
#include "tables/transfer/table_renumber.h"
#include "tables/update/category_selection.h"
#include "tables/update/connector_systems.h"
#include "tables/update/update_errors.h"

namespace zrbond {
namespace {

// A system to be merged: its head as the connector gave it, and the id that it has in the working table by now.
struct Candidate {
  SystemRecord head;
  int id;
};

class ConnectorMerge {
 public:
  ConnectorMerge(std::string class_text, TableDatabase& working, TableDatabase& tables)
      : class_text_(std::move(class_text)), working_(working), tables_(tables) {}

  TableError Run(const CategoryMask& mask);

 private:
  TableError CollectCandidates(const CategoryMask& mask);
  std::optional<int> FindMatchingSystem(const SystemRecord& head);
  TableError ReplaceSystem(const Candidate& candidate, int id);
  TableError AddSystem(const Candidate& candidate);
  TableError Renumber(int from, int to);
  TableError MoveToFreeId(int from);
  TableError MergeConnectorFieldList(int index);
  TableError MoveToFreeIndex(int* index);

  std::string class_text_;
  TableDatabase& working_;
  TableDatabase& tables_;
  std::vector<Candidate> candidates_;
};

TableError ConnectorMerge::Run(const CategoryMask& mask) {
  RETURN_IF_ERROR(CollectCandidates(mask));
  for (const Candidate& candidate : candidates_) {
    const std::optional<int> match = FindMatchingSystem(candidate.head);
    RETURN_IF_ERROR(match ? ReplaceSystem(candidate, *match) : AddSystem(candidate));
  }
  return kTableOk;
}

TableError ConnectorMerge::CollectCandidates(const CategoryMask& mask) {
  for (const int id : ConnectorSystemIds(working_)) {
    System system;
    RETURN_IF_ERROR(ZRTBReadSystem(working_, id, &system));
    const bool names_class = platform::EqualsIgnoreCase(FixedText(system.head.IConnectorCLSID), class_text_) ||
                             platform::EqualsIgnoreCase(FixedText(system.head.ICompanionCLSID), class_text_);
    if (names_class && SystemMatchesMask(system.head, mask)) candidates_.push_back({system.head, id});
  }
  return kTableOk;
}

std::optional<int> ConnectorMerge::FindMatchingSystem(const SystemRecord& head) {
  // A system with a companion class owns its id, and replaces whatever system has it.
  const bool by_id = !FixedText(head.ICompanionCLSID).empty();
  for (const int id : ConnectorSystemIds(tables_)) {
    System stored;
    if (ZRTBReadSystem(tables_, id, &stored) != kTableOk) continue;
    const bool same_connector = platform::EqualsIgnoreCase(GetSystemClassText(stored.head), class_text_) &&
                                FixedText(stored.head.SystemCode) == FixedText(head.SystemCode);
    if (by_id ? stored.head.SysID == head.SysID : same_connector) return id;
  }
  return std::nullopt;
}

TableError ConnectorMerge::ReplaceSystem(const Candidate& candidate, int id) {
  if (candidate.id != id) {
    if (ZRTBIsSystemValid(working_, id)) RETURN_IF_ERROR(MoveToFreeId(id));
    RETURN_IF_ERROR(Renumber(candidate.id, id));
  }
  return RemapFieldMaps(tables_, working_, id);
}

TableError ConnectorMerge::AddSystem(const Candidate& candidate) {
  if (ZRTBIsSystemValid(tables_, candidate.id)) RETURN_IF_ERROR(MoveToFreeId(candidate.id));
  for (const int index : FieldListIndexesOf(working_, candidate.id)) RETURN_IF_ERROR(MergeConnectorFieldList(index));
  return ImportSystem(candidate.id, working_, tables_, nullptr);
}

// Moves a system of the working table; its candidate, if it has one, follows.
TableError ConnectorMerge::Renumber(int from, int to) {
  for (Candidate& candidate : candidates_) {
    if (candidate.id == from) candidate.id = to;
  }
  return ChangeSystemId(working_, from, to);
}

TableError ConnectorMerge::MoveToFreeId(int from) {
  for (int id = kFirstConnectorSystemId; id < kSystemIdLimit; ++id) {
    if (CanAddSystem(tables_, id) && CanAddSystem(working_, id)) return Renumber(from, id);
  }
  return kTableIdConflict;
}

TableError ConnectorMerge::MergeConnectorFieldList(int index) {
  FieldList list;
  FieldList stored;
  RETURN_IF_ERROR(ZRTBReadFieldList(working_, index, &list));
  const bool taken = ZRTBIsFieldListValid(tables_, index);
  if (taken) RETURN_IF_ERROR(ZRTBReadFieldList(tables_, index, &stored));

  if (taken && IsSameSection(stored.head, list.head)) {
    RETURN_IF_ERROR(ZRTBWriteFieldList(tables_, index, list));
  } else {
    if (taken) RETURN_IF_ERROR(MoveToFreeIndex(&index));
    RETURN_IF_ERROR(ZRTBAddFieldList(tables_, index, list));
  }
  return ZRTBGetFieldListMark(working_, index) == kFieldListMarked ? ZRTBSetFieldListMark(tables_, index) : kTableOk;
}

TableError ConnectorMerge::MoveToFreeIndex(int* index) {
  const int free_index = FindFieldListFreeInBoth(tables_, working_, *index + 1);
  if (free_index == kNoTableId) return kTableIdConflict;
  return MoveFieldList(working_, std::exchange(*index, free_index), free_index);
}

}  // namespace

TableError MergeConnectorSystem(const Guid& class_id, TableDatabase& working, TableDatabase& tables,
                                const CategoryMask& mask) {
  if (class_id == Guid{}) return kUpdateLog.Error(kUpdateNullClass);
  const TableError error = ConnectorMerge(platform::GuidToText(class_id), working, tables).Run(mask);
  return error == kTableOk ? kTableOk : kUpdateLog.Error(error);
}

}  // namespace zrbond
