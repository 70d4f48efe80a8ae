// Copying groups of the profile's members. CZRXProfile and its stored records name them alike, so each group is listed
// once and serves for loading, saving, resetting and copying.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/bytes.h"
#include "runtime/memory/counted_string.h"

namespace zrbond::profile_members {

// The argument types pick the overload, so the group functions below read the same whether they
// load, save or copy between objects.
inline void CopyText(const CountedString& from, CountedString& to) { to.Assign(from.view()); }

// Object to record. N comes from the destination array, so a 31-byte name and a 260-byte file name
// each bring their own capacity.
template <size_t N>
void CopyText(const CountedString& from, char (&to)[N]) {
  SetFixedText(to, from.view());
}

// Record to object: FixedText takes the text out of the zero-padded array.
template <size_t N>
void CopyText(const char (&from)[N], CountedString& to) {
  to.Assign(FixedText(from));
}

// A member added to the header record must be listed here. Saving starts from a zeroed record, so
// an unlisted member would be stored as zeros and ignored on loading.
template <typename From, typename To>
void CopyHeader(const From& from, To& to) {
  CopyText(from.main_system_name, to.main_system_name);
  to.main_system_id = from.main_system_id;
  // The object's count is wider than the record's int16_t, so the cast narrows on saving and
  // widens on loading. A count has to stay within 32767 to survive the round trip.
  to.section_count = static_cast<decltype(to.section_count)>(from.section_count);
  CopyText(from.peer_text_94, to.peer_text_94);
  CopyText(from.peer_text_102, to.peer_text_102);
  to.peer_value_110 = from.peer_value_110;
  CopyText(from.peer_text_114, to.peer_text_114);
  CopyText(from.peer_text_122, to.peer_text_122);
  CopyText(from.peer_text_130, to.peer_text_130);
  CopyText(from.peer_text_138, to.peer_text_138);
  to.peer_value_146 = from.peer_value_146;
  CopyText(from.peer_text_148, to.peer_text_148);
  to.peer_byte_577 = from.peer_byte_577;
  to.peer_value_156 = from.peer_value_156;
}

// What describes the main system's section, and so outlasts a pairing.
template <typename From, typename To>
void CopySection(const From& from, To& to) {
  // This group and CopyPairing together cover each member of ProfileRecord except reserved. A new
  // member belongs in exactly one of them, depending on whether it has to survive when the pairing
  // is dropped.
  CopyText(from.main_file_name, to.main_file_name);
  CopyText(from.profile_name, to.profile_name);
  to.profile_value = from.profile_value;
  to.section_type = from.section_type;
  to.section_sub_type = from.section_sub_type;
  to.peer_word_68 = from.peer_word_68;
}

// The rest of a profile record.
template <typename From, typename To>
void CopyPairing(const From& from, To& to) {
  CopyText(from.partner_name, to.partner_name);
  CopyText(from.partner_file_name, to.partner_file_name);
  to.sync_type_code = from.sync_type_code;
  to.peer_word_62 = from.peer_word_62;
  to.partner_system_id = from.partner_system_id;
  to.partner_word = from.partner_word;
  to.direction = from.direction;
  to.translate_mode_word = from.translate_mode_word;
  to.option = from.option;
  to.enabled = from.enabled;
  to.option_pair_second = from.option_pair_second;
  to.option_pair_first = from.option_pair_first;
  to.first_flag_word = from.first_flag_word;
  to.second_flag_word = from.second_flag_word;
  to.range_start = from.range_start;
  to.range_end = from.range_end;
  to.days_back = from.days_back;
  to.days_forward = from.days_forward;
  to.range_type = from.range_type;
  to.last_sync_time = from.last_sync_time;
  // The size is right only while filter_rows is a true array in both types; with a pointer, sizeof
  // would give the pointer's size instead of 288.
  std::memcpy(to.filter_rows, from.filter_rows, sizeof(to.filter_rows));
  to.translator_value_38 = from.translator_value_38;
  to.peer_value_88 = from.peer_value_88;
  to.peer_value_92 = from.peer_value_92;
  // Both change masks travel with the record, so bits marked by earlier saves are still there
  // after a load.
  to.changes_ever = from.changes_ever;
  to.changes_since_sync = from.changes_since_sync;
  to.last_direction = from.last_direction;
  to.peer_bytes_544 = from.peer_bytes_544;
  to.peer_bytes_560 = from.peer_bytes_560;
  to.peer_bytes_462 = from.peer_bytes_462;
  to.peer_bytes_494 = from.peer_bytes_494;
  to.peer_bytes_578 = from.peer_bytes_578;
  to.extended_direction = from.extended_direction;
  to.peer_byte_590 = from.peer_byte_590;
  to.peer_byte_591 = from.peer_byte_591;
}

}  // namespace zrbond::profile_members
