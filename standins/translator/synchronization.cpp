/*
 * Runs one synchronization of a section pair as a fixed row of steps in PairRun::Run, and a step
 * that fails ends the run with its code. The stores and the last history are read into members,
 * PlanPair turns them into a plan, and the user filter and the host's answers then work on that
 * plan. What is stored afterwards is derived from it: BuildOutcome makes the history entries and
 * the lists of the run, StoreAfterRun the new contents of each store. The steps hand their results
 * on through the members of PairRun, so a step moved before the one that fills its input would
 * work on empty data.
 */
#include "translator/synchronization.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/compound_file.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/result_translation.h"
#include "runtime/files/files.h"
#include "runtime/profile/profile.h"
#include "runtime/text/format.h"
#include "status_store/history_format.h"
#include "status_store/status_store.h"
#include "translator/attachment_contents.h"
#include "translator/connector_stores.h"
#include "translator/host_questions.h"
#include "translator/pair_plan.h"
#include "translator/run_history.h"
#include "translator/three_way_pass.h"
#include "translator/user_filter.h"
#include "zrbond/result_codes.h"
#include "zrbond/section_data.h"

namespace zrbond::standin {
namespace {

// Records of a history are numbered from kFirstHistoryRecord; the results read no number above this.
constexpr size_t kMostPairs = kLastHistoryRecord - kFirstHistoryRecord + 1;

constexpr int32_t kAppointments = 0;

// A section with this access keeps its records in folders.
constexpr uint16_t kFolderAccess = 7;

// How the extra text of a folder map's head begins when the folder is no longer mapped.
constexpr std::string_view kUnmappedFolderMark = "0;";

// The letter of "_Delta" for what a side did to a conflicting record: added, changed or deleted it.
char16_t DeltaLetter(const PlannedPair& pair, const FieldValues& before) {
  // Absence is tested first, because a record that one side deleted can still have a base. With a
  // base, a main record that still has values and a partner record that is gone, the letters are C
  // for the main side and D for the partner.
  if (before.empty()) return u'D';
  return pair.base ? u'C' : u'A';
}

// Any direction not listed falls to the defaults of RunDirections, so a new one-way direction
// needs a case of its own here.
RunDirections DirectionsOf(int16_t direction) {
  switch (direction) {
    case kSectionDirectionToMain:
    case kSectionDirectionExtendedToMain:
      return {.to_main = true, .to_partner = false};
    case kSectionDirectionToPartner:
    case kSectionDirectionExtendedToPartner:
      return {.to_main = false, .to_partner = true};
    default:
      return {};
  }
}

// Good for a single run: the reading steps append to the record and folder lists without clearing
// them, so a second Run on the same object would see everything twice.
class PairRun {
 public:
  explicit PairRun(Translator& translator) : translator_(translator), context_(translator.context()) {}

  TranslatorCode Run();

 private:
  TranslatorCode Fail(Result result, const std::string& text) { return ReportToHost(context_, result, text); }
  TranslatorCode LoadPair();
  TranslatorCode ReadStores();
  void ReadFolderPairs();
  TranslatorCode ReadStore(const PairSide& side, const std::string* folder, std::vector<FieldValues>* records,
                           bool* identifiers_added);
  TranslatorCode WriteStore(const PairSide& side, const std::vector<std::string>& folders,
                            const std::vector<StoreRecord>& records);
  TranslatorCode ReadHistory();
  TranslatorCode CheckBeforeChanges();
  TranslatorCode WriteStores();
  void BuildOutcome();
  TranslatorCode StoreRun();
  HostAnswer ReportProgress(uint32_t done);
  std::string FolderOfStatus() const;

  Translator& translator_;
  TranslatorContext& context_;
  // Borrowed from the translator's values, where it is kept as a number; LoadPair sets it before
  // anything else reads it.
  const CZRXProfile* profile_ = nullptr;
  std::optional<PairLayout> layout_;
  ConnectorStores stores_;
  IFieldValueMatch* maps_ = nullptr;
  // A position in these two lists is what main_index and partner_index of a planned pair refer to.
  // They must not be reordered, shortened or filled further between PlanPair and WriteStores.
  std::vector<FieldValues> main_records_;
  std::vector<FieldValues> partner_records_;
  bool main_ids_added_ = false;
  bool partner_ids_added_ = false;
  std::optional<PairHistory> history_;
  // For sections of folders: the mapped folders of each side, and where new records go.
  std::optional<FolderRouting> routing_;
  std::vector<std::string> main_folders_;
  std::vector<std::string> partner_folders_;
  // Must stay as it is from planning to the end of StoreRun: the plan is made from it, the base of
  // a pair is a pointer to an entry, and the attachments are kept by comparing it with next_.
  std::vector<HistoryEntry> previous_;
  PairPlan plan_;
  // Filled together with outcome_ by BuildOutcome. The lists in outcome_ name entries of next_ by
  // number, so neither may be changed alone.
  std::vector<HistoryEntry> next_;
  SectionOutcomeRecord outcome_;
};

// The two parts are joined without a separator, so the first must already end in one. Without a
// session the result is empty.
std::string PairRun::FolderOfStatus() const {
  const TranslatorSessionBlock* session = context_.session;
  if (!session) return {};
  return std::string(session->status_folder_start ? session->status_folder_start : "") +
         std::string(FixedText(session->status_folder_end));
}

TranslatorCode PairRun::LoadPair() {
  profile_ = reinterpret_cast<const CZRXProfile*>(translator_.GetValue(ZRXV_PROFILE));
  if (!profile_) return TranslatorCode::kNoSession;
  std::string problem;
  layout_ = LoadPairLayout(translator_.tables(), profile_->main_system_id, profile_->partner_system_id,
                           profile_->section_type, profile_->section_sub_type, &problem);
  if (!layout_) return Fail(SE_E_NO_SECTIONS, "The section pair cannot be synchronized: " + problem + ".");
  maps_ = context_.value_maps;
  // The name takes both locations but the code of the main side alone. With locations X and Y and
  // main code Z it is "X-Y-Z", to which HistoryOfRun adds its prefix for a three-way pass.
  const std::string name = layout_->main.app_loc() + "-" + layout_->partner.app_loc() + "-" + layout_->main.code();
  history_.emplace(HistoryOfRun(context_, FolderOfStatus(), name));
  // Both sides must keep folders. Otherwise routing_ stays empty, which the later steps take to
  // mean one store for each side, addressed without a folder.
  if (layout_->main.section.AccessType == kFolderAccess && layout_->partner.section.AccessType == kFolderAccess) {
    ReadFolderPairs();
  }
  if (IsFailure(stores_.Open(translator_.library_folder()))) {
    return Fail(SE_E_CONNECTOR_ERROR_REPORTED, "The connector host has no store entry points.");
  }
  return TranslatorCode::kOk;
}

// The folder map of the pair: each mapped main folder heads an index of the profile's file map, with its partners as
// that index's other entries.
void PairRun::ReadFolderPairs() {
  // Set before the loop, so that a pair of folder sections with nothing mapped has empty folder
  // lists and touches no store, instead of falling back to the single store of each side.
  routing_.emplace();
  for (const int32_t index : profile_->GetFileIndexes()) {
    const std::optional<FileMapEntry> head = profile_->GetFileEntry(index);
    if (!head || head->name == kSectionEntryName || head->extra.starts_with(kUnmappedFolderMark)) continue;
    const std::vector<FileMapEntry> partners = profile_->GetOtherFileEntries(index);
    if (partners.empty()) continue;
    // One main folder can have several partners, but its records need one target: the first
    // partner with flags set, or else the first of all. If Work is mapped to A without flags and B
    // with flags, Work leads to B, while A and B both lead to Work.
    const auto primary = std::ranges::find_if(partners, [](const FileMapEntry& e) { return e.flags != 0; });
    routing_->main_to_partner[head->name] = (primary != partners.end() ? *primary : partners.front()).name;
    main_folders_.push_back(head->name);
    for (const FileMapEntry& partner : partners) {
      // emplace keeps an earlier entry, so a partner folder that stands under two main folders
      // leads to the one met first.
      routing_->partner_to_main.emplace(partner.name, head->name);
      // A partner folder may stand under several indexes. Listed twice, it would be read twice and
      // its records would appear doubled in partner_records_.
      if (std::ranges::find(partner_folders_, partner.name) == partner_folders_.end()) {
        partner_folders_.push_back(partner.name);
      }
    }
  }
}

// Appends the records of one store to `records`, so that several folders can gather in one list.
// `identifiers_added` is raised but not lowered here, and so holds for all folders read so far.
TranslatorCode PairRun::ReadStore(const PairSide& side, const std::string* folder, std::vector<FieldValues>* records,
                                  bool* identifiers_added) {
  std::vector<StoreRecord> stored;
  bool added = false;
  const TranslatorCode answer = stores_.Read(translator_.configuration_path(), side, folder ? folder->c_str() : nullptr,
                                             context_, &stored, &added);
  *identifiers_added = *identifiers_added || added;
  if (answer == kNoStoreFile) {
    // Without a file, a store that an earlier run has filled would lose all its records on the other side. A folder
    // without records has no file.
    if (!folder && history_->Exists()) {
      return Fail(SE_E_FILE_ACCESS,
                  side.app_loc() + "/" + side.code() + ".txt is missing, though an earlier run wrote it.");
    }
    return TranslatorCode::kOk;
  }
  RETURN_IF_ERROR(answer);
  const auto folder_field = side.FindField(kFolderIdName);
  for (const StoreRecord& record : stored) {
    records->push_back(ValuesOf(side, record));
    // The folder's name goes into the record as a field, since the list mixes the records of all
    // folders. WriteStore sorts them back into their folders by this field.
    if (folder && folder_field) records->back()[*folder_field] = *folder;
  }
  return TranslatorCode::kOk;
}

TranslatorCode PairRun::ReadStores() {
  if (!routing_) {
    RETURN_IF_ERROR(ReadStore(layout_->main, nullptr, &main_records_, &main_ids_added_));
    return ReadStore(layout_->partner, nullptr, &partner_records_, &partner_ids_added_);
  }
  for (const std::string& folder : main_folders_) {
    RETURN_IF_ERROR(ReadStore(layout_->main, &folder, &main_records_, &main_ids_added_));
  }
  for (const std::string& folder : partner_folders_) {
    RETURN_IF_ERROR(ReadStore(layout_->partner, &folder, &partner_records_, &partner_ids_added_));
  }
  return TranslatorCode::kOk;
}

// Without a history previous_ stays empty and the run is planned as a first one. An unreadable
// history stops the run instead: taken as empty, it would hide which records were in step before,
// and a deleted record would look like one that the other side had added.
TranslatorCode PairRun::ReadHistory() {
  if (!history_->Exists()) return TranslatorCode::kOk;
  auto entries = history_->Read(*layout_, maps_);
  if (!entries) return Fail(SE_E_FILE_ACCESS, "The history " + history_->name() + ".zhf cannot be read.");
  previous_ = std::move(*entries);
  return TranslatorCode::kOk;
}

// Why the status store would not open, as its owner can act on it. A damaged store is left as it is, for its owner to
// move away; it is never replaced behind their back.
std::string StatusOpenProblem(Result opened, const std::string& path) {
  if (opened == STG_E_SHAREVIOLATION || opened == STG_E_LOCKVIOLATION) {
    return "The status store cannot be opened; a result may still hold it.";
  }
  // STG_E_FILEALREADYEXISTS belongs here because structured storage also answers it for a file
  // that exists but is not a compound file.
  if (opened == STG_E_DOCFILECORRUPT || opened == STG_E_FILEALREADYEXISTS || opened == STG_E_INVALIDHEADER) {
    return "The status store " + path + " is damaged; move it away to start a new one.";
  }
  return "The status store " + path + " cannot be opened.";
}

// Whatever can stop the run once it has decided must stop it before a store changes.
TranslatorCode PairRun::CheckBeforeChanges() {
  // Called here because the number of entries must be known for the check below. StoreRun later
  // stores the same next_ and outcome_, so the plan must not change after this point.
  BuildOutcome();
  if (next_.size() > kMostPairs) {
    return Fail(SE_E_OUT_OF_MEMORY, "The pair has more records than a history can number.");
  }
  // The count comes from the session as it is, so it is brought into range first: a negative one
  // gives 0, and one above kMaxOlderRuns gives kMaxOlderRuns.
  const int32_t kept = std::clamp(static_cast<int32_t>(context_.session->summary_count), 0, kMaxOlderRuns);
  // A pass saves no status, so it leaves here without making the status folder or opening the
  // status store.
  if (IsThreeWayPass(context_)) return PrepareThreeWayHistory(context_, *history_, kept);
  const std::string folder = FolderOfStatus();
  if (IsFailure(ZRUTCreateDirectoryPath(folder.c_str())))
    return Fail(SE_E_STATUS_CREATE, "The status folder cannot be made.");
  {
    platform::CompoundFile status;
    const std::string path = platform::JoinPath(folder, kStatusFileName);
    // Opened as a trial and closed again at once, so that a store which is held or damaged is
    // found now and not in StoreRun, after the records have been written.
    if (const Result opened = status.OpenOrCreate(path); Failed(opened)) {
      return Fail(SE_E_STATUS_OPEN, StatusOpenProblem(opened, path));
    }
    // A new store is only written when it is closed.
    if (Failed(status.Close())) return Fail(SE_E_STATUS_CREATE, "The status store cannot be written.");
  }
  // Comes last, as from here until StoreRun writes the new file there is no latest history. If the
  // run stops in between, the next one reads the file that was just moved back.
  if (!history_->Rotate(kept)) {
    return Fail(SE_E_FILE_ACCESS, "The history files cannot be renamed; a result may still hold them.");
  }
  return TranslatorCode::kOk;
}

// A store keeps the order of its records, with the new ones at the end. Records that no pair holds stay as they are.
std::vector<StoreRecord> StoreAfterRun(const PairSide& side, const std::vector<FieldValues>& records,
                                       const std::vector<PlannedPair>& pairs, bool is_main, bool* changed) {
  // For each record, the state that the plan gives it, or null when no pair holds it. The pointers
  // lead into `pairs`, which has to outlive the loops below.
  std::vector<const SideState*> paired(records.size());
  std::vector<StoreRecord> store;
  std::vector<StoreRecord> added;
  for (const PlannedPair& pair : pairs) {
    const SideState& state = is_main ? pair.main : pair.partner;
    const std::optional<size_t>& index = is_main ? pair.main_index : pair.partner_index;
    *changed = *changed || state.change != Change::kNone;
    // A state with an index belongs to a record that is already in the store. One without an index
    // but with values is a new record, and one with neither has nothing on this side.
    if (index) {
      paired[*index] = &state;
    } else if (state.values) {
      added.push_back(RecordOf(side, *state.values));
    }
  }
  // A paired record without values is the one case that is left out, which is how a deletion
  // reaches the store. From records R0, R1 and R2, with R1 deleted and N new, the result is R0,
  // R2, N.
  for (size_t i = 0; i < records.size(); ++i) {
    if (!paired[i]) {
      store.push_back(RecordOf(side, records[i]));
    } else if (paired[i]->values) {
      store.push_back(RecordOf(side, *paired[i]->values));
    }
  }
  store.insert(store.end(), added.begin(), added.end());
  return store;
}

TranslatorCode PairRun::WriteStores() {
  // Starts from what reading reported, so that a store whose records were given identifiers on the
  // way in is written even when the plan changes nothing in it.
  bool main_changed = main_ids_added_;
  bool partner_changed = partner_ids_added_;
  const auto main = StoreAfterRun(layout_->main, main_records_, plan_.pairs, true, &main_changed);
  const auto partner = StoreAfterRun(layout_->partner, partner_records_, plan_.pairs, false, &partner_changed);
  // A store without changes is not written at all. The main system's goes first, and if that fails
  // the partner's is not touched.
  if (main_changed) RETURN_IF_ERROR(WriteStore(layout_->main, main_folders_, main));
  if (partner_changed) RETURN_IF_ERROR(WriteStore(layout_->partner, partner_folders_, partner));
  return TranslatorCode::kOk;
}

// A section of folders has a store in each folder, which holds the records of that folder without their key.
TranslatorCode PairRun::WriteStore(const PairSide& side, const std::vector<std::string>& folders,
                                   const std::vector<StoreRecord>& records) {
  if (!routing_) return stores_.Write(translator_.configuration_path(), side, nullptr, context_, records);
  // Goes through the folders and not the records, so that a folder whose last record was deleted
  // or moved away is written too, as an empty store.
  for (const std::string& folder : folders) {
    std::vector<StoreRecord> inside;
    for (const StoreRecord& record : records) {
      const auto key = std::ranges::find_if(record, [](const auto& field) { return field.first == kFolderIdName; });
      if (key == record.end() || key->second != folder) continue;
      inside.push_back(record);
      // Removed from the copy alone. The field is not lost, since ReadStore sets it again from the
      // name of the folder.
      std::erase_if(inside.back(), [](const auto& field) { return field.first == kFolderIdName; });
    }
    RETURN_IF_ERROR(stores_.Write(translator_.configuration_path(), side, folder.c_str(), context_, inside));
  }
  return TranslatorCode::kOk;
}

// Clears its results first, so they depend on plan_ alone. A pair becomes a history entry when
// both sides end with values, or, if it was kept as before, when it had an entry already.
void PairRun::BuildOutcome() {
  next_.clear();
  outcome_ = {};
  outcome_.time = platform::LocalNow();
  outcome_.history_name = history_->name();
  for (const PlannedPair& pair : plan_.pairs) {
    const bool has_entry = pair.kept_as_before ? pair.base != nullptr : pair.main.values && pair.partner.values;
    // The number follows from the entries so far: the first gets kFirstHistoryRecord, the third
    // two more. A pair without an entry uses none up, so the numbers have no gaps and match the
    // places in next_.
    const auto number = static_cast<uint32_t>(kFirstHistoryRecord + next_.size());
    if (has_entry) {
      if (pair.kept_as_before) {
        // Stores the old values again under a new number, not the present ones. The difference
        // between the sides thus stays visible against the history, and the next run can find it
        // again.
        next_.push_back({static_cast<int32_t>(number), pair.base->main, pair.base->partner});
      } else {
        next_.push_back({static_cast<int32_t>(number), *pair.main.values, *pair.partner.values});
      }
    }
    for (const bool is_main : {true, false}) {
      const SideState& side = is_main ? pair.main : pair.partner;
      OutcomeRecordLists& lists = (is_main ? outcome_.main : outcome_.other).records;
      if (pair.kept_as_before && pair.conflict && has_entry) lists.other.push_back(number);
      if (side.change == Change::kAdded && has_entry) lists.added.push_back(number);
      if (side.change == Change::kChanged && has_entry) {
        // The two lists run in parallel, one push to each. A pair whose base was number 5 and
        // which is now the third entry adds kFirstHistoryRecord + 2 here and 5 below; without a
        // base the second is 0.
        lists.changed.push_back(number);
        lists.changed_from.push_back(pair.base ? pair.base->number : 0);
      }
      // A deleted record has no entry in the new history, so it is named by its number in the
      // previous one.
      if (side.change == Change::kDeleted && pair.base)
        lists.deleted.push_back(static_cast<uint32_t>(pair.base->number));
    }
    if (pair.conflict) {
      StoredConflict conflict{
          .first_code = *pair.conflict, .second_code = pair.resolution, .record_id = has_entry ? number : 0};
      // Each conflict begins with this field, ahead of any real ones, with one letter for each
      // side.
      ConflictFieldRecord delta;
      SetFixedText(delta.first_name, kDeltaFieldName);
      SetFixedText(delta.second_name, kDeltaFieldName);
      SetFixedText(delta.first_value, std::u16string(1, DeltaLetter(pair, pair.main_before)));
      SetFixedText(delta.second_value, std::u16string(1, DeltaLetter(pair, pair.partner_before)));
      conflict.fields.push_back(delta);
      // A conflict without named fields, as when one side has no record any more, lists all
      // carried fields instead, and those with equal values are then skipped.
      const std::vector<CarriedField>& fields = pair.conflicting.empty() ? layout_->carried : pair.conflicting;
      for (const CarriedField& field : fields) {
        const std::string main_value = pair.main_before.empty() ? std::string() : pair.main_before[field.main];
        const std::string partner_value =
            pair.partner_before.empty() ? std::string() : pair.partner_before[field.partner];
        // The two sides may write the same value differently, so the partner's is turned into the
        // main system's form before they are compared.
        if (pair.conflicting.empty() && main_value == layout_->ToMain(field, partner_value, maps_)) continue;
        ConflictFieldRecord stored;
        SetFixedText(stored.first_name, platform::Utf8ToUtf16(FixedText(layout_->main.fields.fields[field.main].Name)));
        SetFixedText(stored.second_name,
                     platform::Utf8ToUtf16(FixedText(layout_->partner.fields.fields[field.partner].Name)));
        SetFixedText(stored.first_value, platform::Utf8ToUtf16(main_value));
        SetFixedText(stored.second_value, platform::Utf8ToUtf16(partner_value));
        // Decided from the result of the run and not from the host's answer. With A on the main
        // side, B on the partner's and A in the result, the main side won and the field is marked
        // kConflictSideOther; a main record that ended up deleted counts as not having won.
        const bool main_won = pair.main.values && (*pair.main.values)[field.main] == main_value;
        // The side whose record the run changed: its earlier version has the value stored for it here.
        stored.side = main_won ? kConflictSideOther : kConflictSideMain;
        conflict.fields.push_back(stored);
      }
      outcome_.conflicts.push_back(std::move(conflict));
    }
  }
  for (SideOutcome* side : {&outcome_.main, &outcome_.other}) {
    // The places are fixed: 0 for added, 1 for changed, 2 for deleted.
    side->counts.writer_counts[0] = static_cast<uint32_t>(side->records.added.size());
    side->counts.writer_counts[1] = static_cast<uint32_t>(side->records.changed.size());
    side->counts.writer_counts[2] = static_cast<uint32_t>(side->records.deleted.size());
    side->counts.other = static_cast<uint32_t>(side->records.other.size());
  }
}

TranslatorCode PairRun::StoreRun() {
  // Written before the status, because the outcome saved below refers to records of this file by
  // number.
  if (!history_->Write(*layout_, next_, maps_)) {
    return Fail(SE_E_FILE_ACCESS, "The history " + history_->name() + ".zhf cannot be written.");
  }
  if (IsThreeWayPass(context_)) return TranslatorCode::kOk;
  SystemsInfoRecord systems;
  systems.section = profile_->section_type;
  systems.subsection = profile_->section_sub_type;
  SetFixedText(systems.main_system, platform::Utf8ToUtf16(layout_->main.class_text()));
  SetFixedText(systems.other_system, platform::Utf8ToUtf16(layout_->partner.class_text()));
  SetFixedText(systems.system_name, platform::Utf8ToUtf16(layout_->partner.name()));
  systems.history_mode = kHistoryOfOtherSystem;
  // The manager keeps the status store open until it is closed, and only then can the run be saved.
  AttachmentRefList references;
  ISyncSummaryAttachmentsManager* attachments = context_.session->summary_attachments;
  if (attachments) {
    const Result kept = AttachmentContents(translator_.configuration_path(), translator_.library_folder(), *layout_)
                            .Keep(*attachments, *context_.session, FolderOfStatus(), systems.section,
                                  systems.subsection, previous_, next_, &references);
    // The run stands without some contents; the summary then cannot show them.
    if (Failed(kept)) {
      ReportProblem(
          StringPrintf("Some attachments of the run cannot be kept (0x%08X).", static_cast<unsigned>(kept)).c_str(),
          kept);
    }
  }
  CSyncAttributesStorage status(FolderOfStatus());
  status.SetKeepCount(static_cast<int32_t>(context_.session->summary_count));
  // Without an attachments manager the store gets a null pointer and not an empty list of
  // references.
  const StatusError error = status.Save(&systems, &outcome_, false, attachments ? &references : nullptr);
  return IsFailure(error) ? Fail(ResultFromStatusError(error), "The run cannot be stored in the status store.")
                          : TranslatorCode::kOk;
}

TranslatorCode PairRun::Run() {
  RETURN_IF_ERROR(LoadPair());
  RETURN_IF_ERROR(ReadStores());
  RETURN_IF_ERROR(ReadHistory());
  // For other sections the range is left out altogether, which differs from a range whose two ends
  // are 0.
  const bool has_range = profile_->section_type == kAppointments;
  const std::optional<DayRange> range =
      has_range ? std::optional(DayRange{static_cast<int32_t>(translator_.GetValue(ZRXV_RANGE_START)),
                                         static_cast<int32_t>(translator_.GetValue(ZRXV_RANGE_END))})
                : std::nullopt;
  plan_ = PlanPair(*layout_, main_records_, partner_records_, previous_, DirectionsOf(profile_->direction), range,
                   routing_ ? &*routing_ : nullptr, maps_);
  ApplyUserFilter(translator_, *layout_, plan_);

  const SyncCallbackList* callbacks = context_.session ? context_.session->callback_list : nullptr;
  // Evaluated from left to right, so a cancel skips the questions behind it. Neither the stores
  // nor the history have been changed by then, and a cancelled run leaves them as they were.
  if (ReportProgress(0) == HostAnswer::kCancel ||
      ResolveConflicts(callbacks, *layout_, plan_, maps_) == HostAnswer::kCancel ||
      ConfirmChanges(callbacks, *layout_, plan_) == HostAnswer::kCancel) {
    context_.cancelled = 1;
    return TranslatorCode::kCancelled;
  }
  RETURN_IF_ERROR(CheckBeforeChanges());
  // Done before the stores are written, so that a failed copy cannot leave records there whose
  // attachments have no contents.
  if (!AttachmentContents(translator_.configuration_path(), translator_.library_folder(), *layout_)
           .CopyForPlan(plan_.pairs)) {
    return Fail(SE_E_FILE_ACCESS, "The contents of the records' attachments cannot be copied.");
  }
  RETURN_IF_ERROR(WriteStores());
  RETURN_IF_ERROR(StoreRun());
  // The run is whole by now, so there is nothing left that an answer could cancel.
  ReportProgress(static_cast<uint32_t>(plan_.pairs.size()));
  return TranslatorCode::kOk;
}

// Progress goes to the host only once a callback has asked for it, which the engine marks in ZRXV_HOST_CALLBACKS.
HostAnswer PairRun::ReportProgress(uint32_t done) {
  // Without a session, or before a callback has asked, the answer is to go on, so a silent host
  // cannot cancel.
  if (translator_.GetValue(ZRXV_HOST_CALLBACKS) == 0 || !context_.session) return HostAnswer::kGoOn;
  return standin::ReportProgress(context_.session->callback_list, translator_.run().first_section, done,
                                 static_cast<uint32_t>(plan_.pairs.size()));
}

}  // namespace

TranslatorCode SynchronizePair(Translator& translator) { return PairRun(translator).Run(); }

}  // namespace zrbond::standin
