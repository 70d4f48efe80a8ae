// The stand-in for the translator engine: the state that it keeps for one engine session.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "guarded_answer.h"
#include "peers/translator_entry_points.h"
#include "platform/memory.h"
#include "tables/table_database.h"

namespace zrbond::standin {

// Answers of this translator of its own. 8, for an argument that it cannot use, is also the number that the library
// reads as TranslatorCode::kNoFolder.
inline constexpr TranslatorCode kTranslatorFileAccess{7};
inline constexpr TranslatorCode kTranslatorBadArgument{8};

// What the engine selected for the run that it is preparing.
struct RunSelection {
  int16_t first_system = 0;
  int16_t second_system = 0;
  uint16_t first_section = 0;
  uint16_t second_section = 0;
  std::string first_file;
  std::string second_file;
  bool session_open = false;
};

// It hangs on its context from start-up to shut-down, so any number of them can run in one process.
class Translator {
 public:
  // TranslatorCode::kStartedNoTables when the configuration has no tables file yet. After any other failure nothing is
  // left.
  static int32_t StartUp(TranslatorContext* context, std::string_view library_folder,
                         std::string_view configuration_name, std::string_view configuration_path);
  // The translator is gone whatever the answer, which is that of closing the tables.
  static int32_t ShutDown(TranslatorContext* context);
  // Null when none was started on the context.
  static Translator* Of(const TranslatorContext* context);

  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;
  ~Translator();

  // The tables lie in one global block for the translator's whole life, open or not. Opening open tables and closing
  // closed ones succeed.
  int32_t OpenTables();
  int32_t CloseTables();
  TableDatabase& tables() const { return *tables_block_.as<TableDatabase>(); }

  // A value that was never set is 0.
  TranslatorValue GetValue(int32_t id) const;
  void SetValue(int32_t id, TranslatorValue value) { values_[id] = value; }

  // The sections of one type, or all of them, in the order of the system's record. A null list when there are none.
  int32_t GetSectionList(int16_t system_id, int32_t section_type, platform::GlobalHandle* list, int32_t* count) const;

  TranslatorContext& context() const { return context_; }
  RunSelection& run() { return run_; }
  const std::string& library_folder() const { return library_folder_; }
  const std::string& configuration_name() const { return configuration_name_; }
  // With its closing separator.
  const std::string& configuration_path() const { return configuration_path_; }

 private:
  Translator(TranslatorContext& context, std::string_view library_folder, std::string_view configuration_name,
             std::string_view configuration_path);

  TranslatorContext& context_;
  std::string library_folder_;
  std::string configuration_name_;
  std::string configuration_path_;
  platform::GlobalBlock tables_block_;
  bool tables_open_ = false;
  TranslatorSessionBlock session_block_{};
  std::map<int32_t, TranslatorValue> values_;
  RunSelection run_;
};

// Runs the body of an entry point on the context's translator.
template <typename Body>
int32_t WithTranslator(const TranslatorContext* context, Body&& body) {
  Translator* translator = Translator::Of(context);
  if (!translator) return NumberOf(TranslatorCode::kNotStarted);
  return GuardedAnswer(NumberOf(TranslatorCode::kOutOfMemory), [&] { return body(*translator); });
}

}  // namespace zrbond::standin
