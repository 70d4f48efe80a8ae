#include "tables/maps/description_rules.h"

#include "runtime/log/logging.h"
#include "tables/maps/field_definitions.h"

namespace zrbond {
namespace {

using map_code::DescriptionCodes;

constexpr LogSource kLog("mapdesc");

// How a list holds a short text and a long one.
struct TextLayout {
  bool has_notes;
  bool is_split;  // the Description also comes as title and body
};

TextLayout LayoutOf(const DescriptionCodes& codes, const FieldList& list) {
  return {.has_notes = HasCode(list, codes.notes), .is_split = HasCode(list, codes.title) && HasCode(list, codes.body)};
}

bool LinkTexts(const DescriptionCodes& codes, ListPair lists) {
  const TextLayout a = LayoutOf(codes, lists.x);
  const TextLayout b = LayoutOf(codes, lists.y);
  if (a.has_notes && b.has_notes) {
    return lists.LinkCodes(codes.description, codes.description) && lists.LinkCodes(codes.notes, codes.notes);
  }
  if (a.has_notes && b.is_split) {
    return lists.LinkCodes(a.is_split ? codes.title : codes.description, codes.title) &&
           lists.LinkCodes(codes.notes, codes.body);
  }
  if (a.is_split && b.has_notes) {
    return lists.LinkCodes(codes.title, codes.description) && lists.LinkCodes(codes.body, codes.notes);
  }
  return lists.LinkCodes(codes.description, codes.description);
}

}  // namespace

TableError ApplyDescriptionRules(const DescriptionCodes& codes, ListPair lists) {
  if (!HasCode(lists.x, codes.description) || !HasCode(lists.y, codes.description)) {
    return kLog.ErrorS("Invalid description field codes.", kMapBuildFailed);
  }
  return LinkTexts(codes, lists) ? kTableOk : kLog.Error(kMapBuildFailed);
}

}  // namespace zrbond
