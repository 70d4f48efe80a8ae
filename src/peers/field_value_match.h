// What the translator engine asks of a section pair's value maps while it carries fixed-list fields across.
#pragma once

#include "zrbond/base.h"

namespace zrbond {

// Fields are named by their Label, and texts are UTF-8. The two fields of a pair file corresponding texts under one
// key, so the counterpart of a text of field A is IsValueMapped(A, text) and then GetMappedValue(B, key).
//
// A text that comes out points into the maps, and is good until they change. SE_E_NOT_FOUND when the field has no value
// map, or nothing under the key. The operations use the compiler's own convention for member functions (thiscall on
// 32-bit Windows), as the record and callback interfaces that the translator engine calls do.
class IFieldValueMatch {
 public:
  // The first text under the key.
  [[nodiscard]] virtual Result MatchValue(const char* field, const char* key, const char** text) = 0;

  // The first key under which the field holds the text.
  [[nodiscard]] virtual Result IsValueMapped(const char* field, const char* text, const char** key) = 0;

  // As MatchValue, but passes over the empty text when there is another.
  [[nodiscard]] virtual Result GetMappedValue(const char* field, const char* key, const char** text) = 0;

  // 1 when the field has a value map, else 0.
  virtual int32_t HasField(const char* field) = 0;

  // The number of texts under the key.
  [[nodiscard]] virtual Result GetValueNumber(const char* field, const char* key, uint32_t* count) = 0;

  // Walks the texts under the key; a non-zero `restart` begins the walk. At the end the result is still 0, and `*text`
  // is left as it was.
  [[nodiscard]] virtual Result GetNextMappedValue(const char* field, const char* key, uint32_t restart,
                                                  const char** text) = 0;

 protected:
  ~IFieldValueMatch() = default;
};

}  // namespace zrbond
