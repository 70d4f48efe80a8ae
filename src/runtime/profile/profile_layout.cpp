// The offsets at which stored files and the outside modules expect the members of the profile.
#include <cstddef>

#include "platform/abi.h"
#include "runtime/profile/profile.h"

// A member's offset in the object, and in the record that stores it.
#define ASSERT_OFFSETS(Record, member, in_object, in_record)   \
  ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, member, in_object); \
  static_assert(offsetof(Record, member) == (in_record))

namespace zrbond {

// The last member, second_list, starts at 640, and its four bytes end the object at 644. A member
// appended to CZRXProfile moves no offset below, so it is this check that catches it.
ZRBOND_ASSERT_SHARED_SIZE(CZRXProfile, 644);

// The object and the record order their members differently, so each line carries two offsets.
// main_system_id precedes main_system_name in the object, at 8 and 10, but follows it in the
// record, at 31 and 0.
ASSERT_OFFSETS(ProfileHeaderRecord, main_system_name, 10, 0);
ASSERT_OFFSETS(ProfileHeaderRecord, main_system_id, 8, 31);
// The count takes four bytes in the object, from 18 up to partner_name at 22, but two in the
// record, from 33 up to 35.
ASSERT_OFFSETS(ProfileHeaderRecord, section_count, 18, 33);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_text_94, 94, 35);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_text_102, 102, 99);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_value_110, 110, 131);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_text_114, 114, 135);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_text_122, 122, 167);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_text_130, 130, 231);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_text_138, 138, 491);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_value_146, 146, 751);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_text_148, 148, 753);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_byte_577, 577, 1013);
ASSERT_OFFSETS(ProfileHeaderRecord, peer_value_156, 156, 1014);

// These are needed beside the sizeof check in the records header: swapping two int16_t members
// leaves the size at 1070, yet every stored stream would then be read with the two values
// exchanged.
ASSERT_OFFSETS(ProfileRecord, partner_name, 22, 0);
ASSERT_OFFSETS(ProfileRecord, partner_file_name, 30, 31);
ASSERT_OFFSETS(ProfileRecord, main_file_name, 38, 291);
ASSERT_OFFSETS(ProfileRecord, profile_value, 54, 551);
ASSERT_OFFSETS(ProfileRecord, section_type, 56, 553);
ASSERT_OFFSETS(ProfileRecord, section_sub_type, 58, 555);
ASSERT_OFFSETS(ProfileRecord, sync_type_code, 60, 557);
ASSERT_OFFSETS(ProfileRecord, peer_word_62, 62, 559);
ASSERT_OFFSETS(ProfileRecord, partner_system_id, 64, 561);
ASSERT_OFFSETS(ProfileRecord, partner_word, 66, 563);
ASSERT_OFFSETS(ProfileRecord, peer_word_68, 68, 565);
ASSERT_OFFSETS(ProfileRecord, direction, 70, 567);
ASSERT_OFFSETS(ProfileRecord, translate_mode_word, 72, 569);
ASSERT_OFFSETS(ProfileRecord, option, 74, 571);
ASSERT_OFFSETS(ProfileRecord, enabled, 76, 573);
ASSERT_OFFSETS(ProfileRecord, option_pair_second, 78, 575);
ASSERT_OFFSETS(ProfileRecord, option_pair_first, 80, 577);
ASSERT_OFFSETS(ProfileRecord, first_flag_word, 82, 579);
ASSERT_OFFSETS(ProfileRecord, second_flag_word, 84, 581);
ASSERT_OFFSETS(ProfileRecord, range_start, 160, 583);
ASSERT_OFFSETS(ProfileRecord, range_end, 164, 587);
ASSERT_OFFSETS(ProfileRecord, days_back, 168, 591);
ASSERT_OFFSETS(ProfileRecord, days_forward, 170, 593);
ASSERT_OFFSETS(ProfileRecord, range_type, 172, 595);
ASSERT_OFFSETS(ProfileRecord, last_sync_time, 612, 597);
// Sixteen rows of 18 bytes take 288 bytes on both sides: 174 to 462 in the object, 613 to 901 in
// the record. Another row count or row size would shift what follows in both.
ASSERT_OFFSETS(ProfileRecord, filter_rows, 174, 613);
ASSERT_OFFSETS(ProfileRecord, profile_name, 46, 901);
ASSERT_OFFSETS(ProfileRecord, translator_value_38, 86, 932);
ASSERT_OFFSETS(ProfileRecord, peer_value_88, 88, 934);
ASSERT_OFFSETS(ProfileRecord, peer_value_92, 92, 938);
ASSERT_OFFSETS(ProfileRecord, changes_ever, 526, 940);
ASSERT_OFFSETS(ProfileRecord, changes_since_sync, 534, 948);
ASSERT_OFFSETS(ProfileRecord, last_direction, 542, 956);
ASSERT_OFFSETS(ProfileRecord, peer_bytes_544, 544, 958);
ASSERT_OFFSETS(ProfileRecord, peer_bytes_560, 560, 974);
ASSERT_OFFSETS(ProfileRecord, peer_bytes_462, 462, 990);
ASSERT_OFFSETS(ProfileRecord, peer_bytes_494, 494, 1022);
ASSERT_OFFSETS(ProfileRecord, peer_bytes_578, 578, 1054);
ASSERT_OFFSETS(ProfileRecord, extended_direction, 576, 1066);
ASSERT_OFFSETS(ProfileRecord, peer_byte_590, 590, 1067);
// The record ends one byte later, with reserved at 1069, which neither copy group carries.
ASSERT_OFFSETS(ProfileRecord, peer_byte_591, 591, 1068);

// These members are not part of the two records. The summary is stored in a settings stream of its
// own, and next_file_index and map_mode in the header of the file map.
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, path, 0);
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, summary, 592);
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, file_version, 604);
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, current_number, 608);
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, next_file_index, 628);
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, map_mode, 632);
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, first_list, 636);
ZRBOND_ASSERT_SHARED_OFFSET(CZRXProfile, second_list, 640);

}  // namespace zrbond
