// The records of a tables file, byte for byte as they are stored and as connectors and the translator engine see them.
// Texts are UTF-8 and zero-padded, but one that comes from a file may lack its NUL: read them with FixedText.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/abi.h"
#include "zrbond/base.h"
#include "zrbond/section_types.h"

namespace zrbond {

// SectionRecord::SectionType and FieldListRecord::SECTYPE hold the kSectionType values of zrbond/section_types.h.

// SystemRecord::SysAttrib and SectionRecord::SectionAttrib: the user's choice to synchronize it.
constexpr uint32_t kSystemEnabled = 0x2;
constexpr uint32_t kSectionEnabled = 0x2;

// SystemRecord::AccessType and SectionRecord::AccessType: the data lies in folders that the connector lists.
constexpr int16_t kAccessFolders = 7;

// FieldRecord::Attribs.
constexpr uint32_t kFieldFixedList = 0x2;
constexpr uint32_t kFieldCombined = 0x80;  // a group head that stands for all its sub-items together
constexpr uint32_t kFieldMustMap = 0x800;
constexpr uint32_t kFieldNoAutoRemap = 0x200000;  // gets no partner by guessing when its list changes
constexpr uint32_t kFieldHidden = 0x1000000;
constexpr uint32_t kFieldSpecialText = 0x40000000;  // a text that is mapped only to another of its kind

// FieldRecord::ItemNo. A group is a head and the fields after it up to the next head.
constexpr int16_t kGroupHeadItem = 1;

constexpr int16_t kNoMapLink = -1;     // FieldRecord::map_link
constexpr uint16_t kUnmapped = 65535;  // an entry of a field map

// FieldMapRecord::flags.
constexpr uint32_t kMapRecordBase = 0x10;
constexpr uint32_t kMapRecordTemplate = 0x20;
constexpr uint32_t kMapRecordPlaceholder = 0x40;

// MapConfigRecord::flags.
constexpr uint32_t kMapConfigDefault = 0x02;
constexpr uint32_t kMapConfigBase = 0x80;
constexpr uint32_t kMapConfigTemplate = 0x110;

constexpr uint16_t kNoSecondMapId = 65535;  // MapConfigRecord::second_id

constexpr int kCharMapSize = 256;

ZRBOND_BEGIN_STORED

// The head of a system (a connector). Its SectionRecords follow it in the file.
struct SystemRecord {
  int16_t SysClass;
  int16_t SysID;
  int16_t SysType;
  int16_t AccessType;
  char SysName[64];
  char SystemCode[64];
  char XlateName[12];
  char AppLoc[260];
  int16_t ReconcileOpt;
  int16_t ApptRange;
  int16_t TodoRange;
  int16_t extra_number;     // this and the other "extra" values are only carried for connectors
  int16_t char_map_ids[2];  // 0 for none
  uint32_t SysAttrib;
  uint32_t SysAttribEx;
  int16_t section_count;
  int16_t SectionType[10];  // of the first ten sections
  int16_t nIDofSavedCopy;
  char extra_name[32];
  uint32_t nTBD1;
  uint32_t nTBD2;
  uint32_t nTBD3;
  uint32_t nTBD4;
  uint32_t ProductFlag[8];  // bit i selects component category i
  char IConnectorCLSID[40];
  char ICompanionCLSID[40];
  char extra_text1[40];
  char extra_text2[40];
  char extra_text3[40];
  char extra_text4[64];
  char extra_text5[464];
};

struct SectionRecord {
  uint16_t SectionID;
  uint16_t SectionType;
  uint16_t SectionSubType;
  uint16_t AccessType;
  char extra_text1[32];
  char Name[64];
  char Code[64];
  char extra_text2[64];
  uint32_t DefaultOpCode;
  uint32_t SectionAttrib;
  uint32_t SectionAttribEx;
  Guid SectionCustomGUID;
  uint8_t extra_character;
  uint8_t reserved[15];
};

// The head of the field list of one section. Its FieldRecords follow it in the file.
struct FieldListRecord {
  int16_t COUNT;
  uint16_t APP;    // the system's id
  uint16_t SECID;  // the section's id within the system
  uint16_t SECTYPE;
  char NAME[64];
  uint8_t reserved[4];
};

struct FieldRecord {
  char Name[64];
  int16_t ItemNo;
  int16_t map_link;  // index of the partner in another list, or kNoMapLink; a working value
  char Label[32];
  int32_t Width;
  int16_t Type;  // a letter: 'A' text, 'D' date, 'T' time, 'N' number, 'B' boolean, ...
  int16_t Delimit;
  char Prefix[20];
  char TypeDescription[20];
  int16_t Order;
  int16_t associated_field;  // an index into the same list
  int32_t MapCode;
  uint32_t Attribs;
  uint32_t AttribsEx;
};

// The head of a field map. One uint16_t for each field of the source list follows it in the file.
struct FieldMapRecord {
  uint16_t source_list;  // field-list indexes, not list numbers
  uint16_t target_list;
  char name[64];
  uint32_t flags;
};

// One end of a field map. Read as one 32-bit word it is system * 65536 + list_number.
struct MapEnd {
  uint16_t list_number;  // the field list's SECID
  uint16_t system;

  bool operator==(const MapEnd&) const = default;
};

// The descriptor of a field map: what it joins, and whose record it uses.
struct MapConfigRecord {
  uint16_t map_id;
  uint16_t section_type;  // only the low byte is stored
  MapEnd source;
  MapEnd target;
  uint16_t config_id;  // the map whose record this one uses; its own id when it has one
  uint16_t second_id;
  uint32_t flags;  // only the low 16 bits are stored
};

struct CharMapRecord {
  uint16_t character_count;
  uint16_t flags;
  char name[64];
  uint8_t table[kCharMapSize];
  uint8_t reserved;
};

ZRBOND_END_STORED

static_assert(sizeof(SystemRecord) == 1260 && offsetof(SystemRecord, section_count) == 428 &&
              offsetof(SystemRecord, IConnectorCLSID) == 532);
static_assert(sizeof(SectionRecord) == 276 && offsetof(SectionRecord, SectionAttrib) == 236);
static_assert(sizeof(FieldListRecord) == 76);
static_assert(sizeof(FieldRecord) == 164 && offsetof(FieldRecord, Order) == 148);
static_assert(sizeof(FieldMapRecord) == 72);
static_assert(sizeof(MapConfigRecord) == 20);
static_assert(sizeof(CharMapRecord) == 325);

// A map keeps only the low byte of its section type.
constexpr bool HasSectionType(const MapConfigRecord& config, int section_type) {
  return static_cast<uint8_t>(config.section_type) == static_cast<uint8_t>(section_type);
}

constexpr MapEnd MakeMapEnd(int system, int list_number) {
  return {.list_number = static_cast<uint16_t>(list_number), .system = static_cast<uint16_t>(system)};
}

}  // namespace zrbond
