// Writes a starting corpus for every fuzz target, with the library's own writers and the stand-ins' writers, so that
// the fuzzers begin from files such as a real session makes.
//
// Usage: make_seeds SEEDS SAMPLES [MODULE...]. SEEDS receives a folder for each target; SAMPLES is the folder where
// the build puts the sample connectors' table text (*.txt); each MODULE is a built connector module, copied as it
// stands.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parameters/product_info.h"
#include "filters/user_filter.h"
#include "history_writer/history_writer.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "records/recipients/recipient_list.h"
#include "resource_writer/resource_writer.h"
#include "runtime/profile/profile.h"
#include "status_store/status_store.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/write_tables.h"
#include "tables/formats/xml/system_definition.h"
#include "tables/table_database.h"
#include "valuemaps/value_map.h"

namespace {

namespace fs = std::filesystem;
using namespace zrbond;

// Any failure ends the program: a corpus that lacks a seed would go unnoticed.
void Check(bool ok, std::string_view what) {
  // The message argument is built before the call even when ok is true, so it must be valid to
  // evaluate on success too.
  if (ok) return;
  // A string_view need not end in a zero byte, so the length goes along as the precision, which
  // printf takes as an int.
  std::fprintf(stderr, "make_seeds: could not %.*s\n", static_cast<int>(what.size()), what.data());
  // std::exit does not unwind the callers, so the cleanup at the end of main is skipped and the
  // scratch folder stays until the next run removes the whole seeds folder.
  std::exit(1);
}

std::string ReadFile(const fs::path& path) {
  std::string bytes;
  Check(platform::ReadWholeFile(path.string(), &bytes) == platform::Error::kOk, "read " + path.string());
  return bytes;
}

// Seeds go to root/target/name, while writers that need a real file work under the scratch folder
// and have their result copied in by AddFile. Both paths must be absolute, since AddTableFormats
// changes the current folder while it adds seeds.
class Corpus {
 public:
  Corpus(fs::path root, fs::path scratch) : root_(std::move(root)), scratch_(std::move(scratch)) {}

  // Two seeds with the same target and name share one path, so callers must make names distinct
  // within a target.
  void Add(std::string_view target, std::string_view name, std::string_view bytes) const {
    const fs::path folder = root_ / target;
    fs::create_directories(folder);
    Check(platform::WriteWholeFile((folder / name).string(), bytes) == platform::Error::kOk, "write a seed");
  }
  // For targets whose first byte chooses a form.
  void AddForm(std::string_view target, std::string_view name, char form, std::string_view bytes) const {
    // The count-and-character constructor keeps a form of 0 as a real leading zero byte, which a C
    // string would lose.
    Add(target, name, std::string(1, form) + std::string(bytes));
  }
  void AddFile(std::string_view target, std::string_view name, const fs::path& file) const {
    Add(target, name, ReadFile(file));
  }

  // A fresh folder for a writer to work in.
  fs::path Scratch(std::string_view name) const {
    // Asking for the same name again deletes what the earlier call's writer left there, so results
    // must be added to the corpus before the next call. AddTableFormats relies on this to start
    // each sample with an empty folder.
    const fs::path folder = scratch_ / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
  }

 private:
  fs::path root_;
  fs::path scratch_;
};

// Built from the iterator range, so zero bytes inside the data are kept.
std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Each sample connector's tables in a tables file, read in by the table text reader, and then in every format that
// the table writers give. A form byte leads where the target's first byte chooses the form (see table_text.cpp,
// table_rc2.cpp and xml_tables.cpp).
void AddTableFormats(const Corpus& corpus, const std::vector<fs::path>& texts) {
  // A row pairs a writer's format with the target that reads it. The same type may appear under
  // two forms, as kText3 does with 1 and 3, which gives two seeds with equal content after
  // differing first bytes.
  struct Format {
    TableFileType type;
    std::string_view target;
    int form;  // -1 for none
  };
  constexpr Format kFormats[] = {
      {TableFileType::kBinary5, "tables_file", -1},
      {TableFileType::kText2, "table_text", 0},
      {TableFileType::kText3, "table_text", 1},
      {TableFileType::kText4, "table_text", 2},
      {TableFileType::kText3, "table_text", 3},
      {TableFileType::kText4, "table_text", 4},
      {TableFileType::kResourceScript3, "table_rc2", 0},
      {TableFileType::kResourceScript4, "table_rc2", 1},
      {TableFileType::kXml, "xml_tables", 0},
      {TableFileType::kXml, "xml_tables", 1},
  };
  for (const fs::path& text : texts) {
    const fs::path folder = corpus.Scratch("tables");
    const std::string path = (folder / "Tables.ztb").string();
    // The tables file is made and filled in one open, closed, copied as a seed, and then opened
    // again as the source for the writers. Closing first means the seed is taken from a file that
    // is no longer in use.
    Check(ZRTBCreate(path) == kTableOk, "create a tables file");
    TableDatabase tables;
    Check(ZRTBOpen(tables, path, kTablesReadWrite) == kTableOk, "open a tables file");
    Check(ReadTableFile(tables, text.string(), TableFileType::kText4, nullptr) == kTableOk, "read " + text.string());
    Check(ZRTBClose(tables) == kTableOk, "close a tables file");
    const std::string name = text.stem().string();
    corpus.AddFile("tables_file", name + ".ztb", path);

    // The XML writer checks its document against the definition in the current folder.
    Check(platform::WriteWholeFile((folder / kSystemDefinitionName).string(), SystemDefinitionText()) ==
              platform::Error::kOk,
          "write the XML definition");
    // The current folder belongs to the whole process, so it is saved here and put back after the
    // last format. Leaving it also matters for the next sample, whose Scratch call deletes this
    // folder.
    const std::string before = platform::CurrentFolder();
    Check(platform::SetCurrentFolder(folder.string()) == platform::Error::kOk, "enter a folder");
    Check(ZRTBOpen(tables, path, kTablesReadWrite) == kTableOk, "open a tables file");
    for (const Format& format : kFormats) {
      // The formats all write to this one path, so the bytes must be read back before the next
      // turn of the loop.
      const std::string written = (folder / "written").string();
      Check(WriteTableFile(tables, written, path, format.type, name, nullptr) == kTableOk, "write tables");
      // Type and form both go into the name because neither is unique by itself: kText3 occurs
      // with two forms, and form 0 occurs with several types. A row without a form ends in "_-1".
      const std::string seed = name + std::to_string(static_cast<int>(format.type)) + "_" + std::to_string(format.form);
      const std::string bytes = ReadFile(written);
      // A negative form marks a target that takes the file as it stands; a leading byte there
      // would shift the whole content by one.
      if (format.form < 0) {
        corpus.Add(format.target, seed, bytes);
      } else {
        corpus.AddForm(format.target, seed, static_cast<char>(format.form), bytes);
      }
    }
    Check(ZRTBClose(tables) == kTableOk, "close a tables file");
    Check(platform::SetCurrentFolder(before) == platform::Error::kOk, "leave a folder");
  }
}

// Adds the sample text unchanged under each form, whichever format it is really in, so some seeds
// give a reader text meant for another. A sample "a.txt" yields a0 to a4; to_string prints the
// char as a number.
void AddTableTexts(const Corpus& corpus, const std::vector<fs::path>& texts) {
  constexpr char kTextForms = 5;  // as table_text.cpp counts them
  for (const fs::path& text : texts) {
    const std::string bytes = ReadFile(text);
    for (char form = 0; form < kTextForms; ++form) {
      corpus.AddForm("table_text", text.stem().string() + std::to_string(form), form, bytes);
    }
  }
}

void AddModules(const Corpus& corpus, const std::vector<fs::path>& texts, const std::vector<fs::path>& modules) {
  // Seeds keep the module's file name without its folder, so modules from different folders need
  // different names.
  for (const fs::path& module : modules) corpus.AddFile("pe_resources", module.filename().string(), module);
  standin::Resources resources;
  // Needs at least one text, which main checks before it calls this. Since main sorts the list,
  // the same sample is taken on each run.
  resources.data["_VORQ_ZTB_TABLE_"] = ReadFile(texts.front());
  // String resources are stored in blocks of 16, block id / 16 + 1. So 1 falls in block 1, 17 in
  // block 2, and 53004 and 53005 share block 3313 at places 12 and 13. All four ids lie in the
  // ranges that the pe_resources target looks up.
  resources.strings = {{1, "First"}, {17, "Seventeenth"}, {53004, "equals"}, {53005, "differs from"}};
  corpus.Add("pe_resources", "written.dll", standin::BuildResourceModule(resources));
}

// A configuration of main system 7 with two pairs, the first paired and with a map of folders in both lists.
void AddProfiles(const Corpus& corpus) {
  const std::string path = (corpus.Scratch("profile") / "zrbond.zpf").string();
  CZRXProfile profile(path);
  profile.main_system_id = 7;
  profile.main_system_name.Assign("Desk");
  profile.section_count = 2;
  // The scratch folder was emptied just before, so no file exists at this path when Load runs. The
  // partner's fields are filled in after it.
  Check(!IsFailure(profile.Load(ProfileNumber(0))), "create a profile file");
  profile.partner_system_id = 9;
  profile.partner_name.Assign("Phone");
  profile.profile_name.Assign("Addresses");
  profile.enabled = 1;
  profile.SelectFileMap(kFileMapTwoLists);
  int32_t index = 0;
  // The index passed by address here names the entry for AddKeyToFile below. The second
  // AddFileMapEntry is given the same variable, so the key for "inbox" must be added before
  // "work". The "work" entry gets no key from the other list, which leaves one matched and one
  // unmatched entry in the map.
  Check(profile.AddFileMapEntry(&index,
                                {.key = "inbox", .name = "Inbox", .extra = "x", .flags = kFileMapPrimary, .value = 5}),
        "add a map entry");
  Check(profile.AddKeyToFile(index, {.key = "in", .name = "Phone Inbox", .flags = 1}), "add a map entry");
  Check(profile.AddFileMapEntry(&index, {.key = "work", .name = "Work"}), "add a map entry");
  Check(!IsFailure(profile.Save(ProfileNumber(0))), "save a profile");
  corpus.AddFile("profile", "paired.zpf", path);

  const Bytes map = profile.SerializeFileMap();
  const std::string entries = AsText(map).substr(sizeof(uint32_t));  // what follows the stream's total
  // The file_map target takes an odd first byte as two lists and an even one as a single list,
  // then passes the rest straight to ParseFileMap. So the four-byte total is cut off and the form
  // put in its place: a stream of 4 + n bytes becomes a seed of 1 + n.
  corpus.AddForm("file_map", "two_lists", 1, entries);
  // Switched after the save and the first serialization, so both of those hold the map in two-list
  // mode.
  profile.SelectFileMap(kFileMapSingleList);
  corpus.AddForm("file_map", "one_list", 0, AsText(profile.SerializeFileMap()).substr(sizeof(uint32_t)));
}

void AddStatusStore(const Corpus& corpus) {
  const fs::path folder = corpus.Scratch("status");
  CSyncAttributesStorage store(folder.string());
  // Three runs are saved below against a keep count of 2, so the last save goes past the count.
  store.SetKeepCount(2);
  SystemsInfoRecord systems;
  systems.section = 3;
  SetFixedText(systems.main_system, u"{5A3C9E01-7B42-4D6F-8A15-C2E94F60B7D3}");
  SetFixedText(systems.other_system, u"{5A3C9E02-7B42-4D6F-8A15-C2E94F60B7D3}");
  SetFixedText(systems.system_name, u"Phone");
  ConflictFieldRecord field;
  SetFixedText(field.first_name, u"Email");
  SetFixedText(field.second_name, u"E-mail");
  SetFixedText(field.first_value, u"ada@example.org");
  SetFixedText(field.second_value, u"ada@example.net");
  SectionOutcomeRecord outcome;
  outcome.history_name = "desk-phone";
  // Record 4 is the changed one, and the conflict and the attachment reference below use the same
  // id, so the parts of the run refer to one another.
  outcome.main.records = {.added = {2, 3}, .changed = {4}, .changed_from = {2}, .deleted = {5}};
  outcome.other.counts.other = 1;
  outcome.conflicts = {{.first_code = 1, .second_code = 3, .record_id = 4, .fields = {field}}};
  AttachmentRefList references(1);
  references[0].record_id = 4;
  SetFixedText(references[0].content_name, u"A1");
  for (int run = 0; run < 3; ++run) Check(!IsFailure(store.Save(&systems, &outcome, false, &references)), "save a run");
  corpus.AddFile("status_store", "three_runs.stg", folder / kStatusFileName);
}

void AddHistory(const Corpus& corpus) {
  const fs::path folder = corpus.Scratch("history");
  // The same records are written with and without compression, and the file name follows the
  // choice so that the second does not replace the first.
  for (const bool compress : {true, false}) {
    standin::HistoryWriter writer({{"Name"},
                                   {"Notes", 'A', kHistoryAttribMultiLine},
                                   {"Start", 'D'},
                                   {"Amount", 'N'},
                                   {"Done", 'B'},
                                   {"_UniqueID"},
                                   {"Repeat", 'R'}},
                                  {{"Name", 'A', 0, 0, 0}}, {.compress = compress});
    // Values are matched to the seven fields above by position, so a change to the field list
    // needs the same change in both rows. The second row leaves Notes, Start and Amount empty to
    // give seeds with missing values. Both record numbers fall within those that the history_file
    // target reads.
    writer.Add(kFirstHistoryRecord, {"Ada", standin::HistoryText("two\nlines"), "20260105", "12", "1", "u1", ""});
    writer.Add(kFirstHistoryRecord + 1, {"Alan", "", "", "", "0", "u2", ""});
    const fs::path path = folder / (compress ? "compressed.zhf" : "plain.zhf");
    Check(writer.Write(path.string()) == platform::Error::kOk, "write a history file");
    corpus.AddFile("history_file", path.filename().string(), path);
  }
}

void AddValueMaps(const Corpus& corpus) {
  ValueMaps maps;
  // Covers a key with one value and a key with two. As text "10" sorts before "2", as a number
  // after it. The paired name "State" has no map of its own.
  maps.by_field["Status"] = {{"1", {"Open"}}, {"2", {"Done", "Finished"}}, {"10", {"Waiting"}}};
  maps.by_field["Priority"] = {{"1", {"High"}}};
  maps.field_pairs = {{"Status", "State"}};
  corpus.Add("value_maps", "two_fields", AsText(SerializeValueMaps(maps)));
}

void AddProductParameters(const Corpus& corpus) {
  const fs::path folder = corpus.Scratch("parameters");
  // The product_parameters target opens its store with the same key, so the two must stay in step.
  CProdInfo store(kDefaultCipherKey);
  Check(store.Open(folder.string()) == kOk, "open a parameter store");
  // These entries match what the product_parameters target changes: it removes "First", which
  // leaves "Second" under the same product, and it writes "Colour" where "red" is already stored,
  // so it meets an existing value.
  Check(store.WriteParameterValue("Sample.Product", "First", "one") == kOk, "write a parameter");
  Check(store.WriteParameterValue("Sample.Product", "Second", "two") == kOk, "write a parameter");
  Check(store.WriteParameterValue("Fuzz.Product", "Colour", "red") == kOk, "write a parameter");
  // The store is closed before its file is copied into the corpus.
  Check(store.Close() == kOk, "close a parameter store");
  corpus.AddFile("product_parameters", "three.cfg", folder / "ProdInfo.cfg");
}

void AddRecipients(const Corpus& corpus) {
  CRecipList list;
  list.Append({.display_name = "Ada Lovelace", .address_type = "SMTP", .email_address = "ada@example.org"});
  list.Append({.display_name = "Office", .address_type = "FAX", .email_address = "5550100"});
  // The quotes and the comma in this display name are characters that a recipient list may also
  // use as punctuation. The last entry has no display name at all.
  list.Append({.display_name = "\"Turing, Alan\" (work)", .address_type = "EX", .email_address = "/o=Lab/cn=alan"});
  list.Append({.address_type = "SMTP", .email_address = "grace@example.net"});
  // One seed for each flag value, with the number in the name to keep them apart and a new string
  // for each call.
  for (const uint32_t flags : {0U, kFormatForField, kFormatWithoutType}) {
    std::string text;
    Check(list.Format(&text, kNoFormatLimit, flags) == kOk, "write recipients");
    corpus.Add("recipients", "flags" + std::to_string(flags), text);
  }
}

// Two filters of a section, one of each logic, and one of another section.
void AddFilters(const Corpus& corpus) {
  const std::string path = (corpus.Scratch("filters") / kFiltersFileName).string();
  const auto save = [&](uint16_t section, std::string_view name, uint32_t logic, bool new_format,
                        std::vector<UserFilterTuple> tuples) {
    CZRUserFilterObj filter;
    // The object gets its file path through this call, as Save below takes none. The result is not
    // checked here; for Save, 1 means success.
    filter.Load(kNoRecordKey, path);
    filter.new_format = new_format;
    filter.logic = logic;
    filter.tuples = std::move(tuples);
    Check(filter.Save(3, section, 7, name, 0) == 1, "save a filter");
  };
  const UserFilterTuple company = CreateUserFilterTuple(13, "[Company]", 0x14, "contains", 13, "'Acme'");
  // A range keeps both bounds in one value string, each in its own quotes and joined by AND, while
  // "is true" below has an empty value.
  const UserFilterTuple name = CreateUserFilterTuple(13, "[Name]", 0x17, "is between", 13, "'ANDY' AND 'SANDY'");
  const UserFilterTuple start =
      CreateUserFilterTuple(7, "[Start]", 0x17, "is between", 7, "'2009/01/01' AND '2009/01/31'");
  const UserFilterTuple is_private = CreateUserFilterTuple(14, "[Private]", 0x16, "is true", 0, "");
  // The three saves go to the same file, and they mix both settings of new_format, so one seed
  // holds filters of each kind.
  save(12, "Acme", kLogicOr, true, {company, is_private});
  save(12, "Ranges", kLogicAnd, false, {name, start});
  save(4, "Private", kLogicAnd, true, {is_private});
  corpus.AddFile("filters_file", "three", path);
}

}  // namespace

int main(int argc, char** argv) {
  // argc counts the program's name, so 3 means that both folders were given. Wrong usage returns
  // 2, while a failed Check exits with 1.
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_seeds SEEDS SAMPLES [MODULE...]\n");
    return 2;
  }
  // Made absolute, as are the sample paths below, because AddTableFormats changes the current
  // folder and relative paths would then point into its scratch folder.
  const fs::path seeds = fs::absolute(argv[1]);
  std::vector<fs::path> texts;
  for (const auto& entry : fs::directory_iterator(argv[2])) {
    if (entry.path().extension() == ".txt") texts.push_back(fs::absolute(entry.path()));
  }
  Check(!texts.empty(), "find the sample connectors' tables");
  // A directory is listed in no specified order, and AddModules takes the first text, so sorting
  // keeps the corpus the same from run to run.
  std::sort(texts.begin(), texts.end());
  // The range is empty when no module is given. These paths may stay relative, since they are read
  // after AddTableFormats has restored the current folder.
  const std::vector<fs::path> modules(argv + 3, argv + argc);

  // Deletes the whole earlier corpus, so samples and modules must lie outside this folder. It
  // comes after the samples are found, so a wrong SAMPLES argument leaves the old corpus in place.
  fs::remove_all(seeds);
  const Corpus corpus(seeds, seeds / ".scratch");
  AddTableFormats(corpus, texts);
  AddTableTexts(corpus, texts);
  AddModules(corpus, texts, modules);
  AddProfiles(corpus);
  AddStatusStore(corpus);
  AddHistory(corpus);
  AddValueMaps(corpus);
  AddProductParameters(corpus);
  AddRecipients(corpus);
  AddFilters(corpus);
  // The scratch folder lies inside the seeds folder and would otherwise remain there beside the
  // targets' folders.
  fs::remove_all(seeds / ".scratch");
  return 0;
}
