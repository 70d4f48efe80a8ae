/*
 * Runs one section through two ordinary engine sessions in four alternating passes over one
 * history path, so that both partners end up with each other's changes. Initialize opens both
 * sessions under one folder, and nearly every other call is passed to the first session and then
 * the second, stopping at the first failure. Synchronize stores the sync type, sets the options
 * and history path, runs the passes and then clears the general three-way option. It does not call
 * ValidateConfiguration itself, so checking the pairs beforehand is up to the caller.
 */
#include "engine/three_way_sync.h"

#include "engine/parameters/parameter_names.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"
#include "runtime/interface/value_out.h"
#include "zrbond/filters.h"
#include "zrbond/section_data.h"

namespace zrbond {
namespace {

// The room for a name or folder in characters, terminator included.
constexpr size_t kNameSize = 260;

constexpr int32_t kThreeWaySyncType = 3;

// The second round brings each partner what the other one contributed in the first.
struct Pass {
  size_t session;
  uint32_t option;
};
// Run from top to bottom, so the sessions take turns as 0, 1, 0, 1. Each pass has a bit of its
// own, and changing the order of the rows changes which session sees the history first.
constexpr Pass kPasses[] = {
    {0, kOption2ThreeWayPass1},
    {1, kOption2ThreeWayPass2},
    {0, kOption2ThreeWayPass3},
    {1, kOption2ThreeWayPass4},
};

bool IsGiven(const Char* text) { return text && *text; }

// Goes through UTF-8 and back because JoinPath works on narrow text.
std::u16string JoinWidePath(std::u16string_view folder, std::u16string_view name) {
  return platform::Utf8ToUtf16(platform::JoinPath(platform::Utf16ToUtf8(folder), platform::Utf16ToUtf8(name)));
}

// A size without a buffer only asks for the size, whatever it holds.
[[nodiscard]] Result CopyNameOut(const std::u16string& text, Char* buffer, int32_t* size) {
  // With neither size nor buffer the caller does not want this text, which is fine; a buffer of
  // unknown size is an error.
  if (!size) return buffer ? SE_E_NULL_POINTER : kOk;
  // Counts the terminator: "ab_1" asks for 5 characters.
  if (!buffer) return ValueOut(text.size() + 1, size);
  return CopyTextOut(text, buffer, NegativeAsNoRoom(size));
}

struct PairState {
  bool enabled = false;
  bool two_way = false;
};

// `state` is written only after all three reads have succeeded, so a failure leaves the caller's
// defaults.
[[nodiscard]] Result ReadPairState(ISyncEngine& session, int32_t section, PairState* state) {
  Owned<ISectionData> data;
  RETURN_IF_FAILED(session.GetSectionData(section, Out(data), nullptr));
  uint32_t enabled = 0;
  RETURN_IF_FAILED(data->GetEnabled(&enabled));
  int16_t direction = kSectionDirectionUnset;
  RETURN_IF_FAILED(data->GetDirection(&direction));
  *state = {.enabled = enabled != 0,
            .two_way = direction == kSectionDirectionTwoWay || direction == kSectionDirection3};
  return kOk;
}

// Whether the section has a filter selected; the failure of getting its filter list.
[[nodiscard]] Result HasSelectedFilter(ISyncEngine& session, int32_t section, bool* selected) {
  Owned<IFilterList> filters;
  RETURN_IF_FAILED(session.GetFilterList(section, Out(filters)));
  // A failure to read the name counts as no selection and is not passed on; the text itself is
  // thrown away.
  Char name[kNameSize];
  int32_t size = kNameSize;
  *selected = Succeeded(filters->GetSelectedFilterName(name, &size));
  return kOk;
}

// Reads the section's data, changes the one field and stores it back, so the section's other
// settings are carried along.
[[nodiscard]] Result StoreThreeWaySyncType(ISyncEngine& session, int32_t section) {
  Owned<ISectionData> data;
  RETURN_IF_FAILED(session.GetSectionData(section, Out(data), nullptr));
  RETURN_IF_FAILED(data->SetSyncType(kThreeWaySyncType));
  return session.SetSectionData(section, data.get(), nullptr);
}

// Bits to set go in the second argument and bits to clear in the fourth, so setting one option and
// clearing another do not disturb each other.
[[nodiscard]] Result SetOption(ISyncEngine& session, uint32_t option) {
  return session.SetSyncOptions(0, option, 0, 0, nullptr);
}
[[nodiscard]] Result ClearOption(ISyncEngine& session, uint32_t option) {
  return session.SetSyncOptions(0, 0, 0, option, nullptr);
}

// A failure leaves the pass's bit set. That does no harm: a run goes by the earliest pass whose bit is set, so the next
// Synchronize reaches this pass as usual and clears it.
[[nodiscard]] Result RunPass(ISyncEngine& session, uint32_t option, int32_t section) {
  RETURN_IF_FAILED(SetOption(session, option));
  RETURN_IF_FAILED(session.Synchronize(section, nullptr));
  return ClearOption(session, option);
}

}  // namespace

// When the second session fails, what the first has already done is not undone; a callback, for
// instance, stays registered with the first.
template <typename Operation>
Result CThreeWaySyncImpl::ForBothSessions(Operation operation) {
  if (!IsInitialized()) return SE_E_NOT_INITIALIZED;
  RETURN_IF_FAILED(operation(*sessions_[0]));
  return operation(*sessions_[1]);
}

Result CThreeWaySyncImpl::Initialize(const Char* name, const Char* folder, uint16_t language_id) {
  if (!IsGiven(name) || !IsGiven(folder)) return SE_E_NULL_POINTER;
  // Must come before the members are written: otherwise a second call would replace the names of
  // open sessions, and its failure would shut them down.
  if (IsInitialized()) return SE_E_CONFIGURATION_IN_USE;
  const Result result = Guarded([&] {
    base_name_ = name;
    folder_ = folder;
    // The longest name or folder is 259 characters, which leaves one of the 260 for the
    // terminator.
    if (base_name_.size() >= kNameSize || folder_.size() >= kNameSize) return SE_E_NULL_POINTER;
    // It names the sessions' folder as well as their configurations.
    if (!platform::IsValidUtf16(base_name_) || !platform::IsPlainFileName(platform::Utf16ToUtf8(base_name_))) {
      return SE_E_BAD_CONFIGURATION_NAME;
    }
    return OpenSessions(language_id);
  });
  // The names are stored before they are checked, and the first session may be open when the
  // second fails. Clearing all of it lets Initialize be called again.
  if (Failed(result)) IgnoreFailure(Uninitialize(), "the opening already failed");
  return result;
}

Result CThreeWaySyncImpl::OpenSessions(uint16_t language_id) {
  // A session enters the array only once it is initialised; one that fails is released here
  // without a Shutdown. IsInitialized looks at the last slot alone, so the sessions must be opened
  // in this order.
  for (size_t i = 0; i < kSessionCount; ++i) {
    Owned<ISyncEngine> session = make_session_();
    RETURN_IF_FAILED(session->Initialize(ConfigurationName(i).c_str(), ConfigurationPath().c_str(), language_id));
    sessions_[i] = std::move(session);
  }
  return kOk;
}

Result CThreeWaySyncImpl::Uninitialize() {
  for (Owned<ISyncEngine>& session : sessions_) {
    // The null test lets this run after a partial opening, or when nothing was opened at all.
    if (session) IgnoreFailure(session->Shutdown(), "the session is released either way");
    session.reset();
  }
  folder_.clear();
  base_name_.clear();
  return kOk;
}

// The folder shared by both configurations: for the base name "Mail" it is the subfolder "Mail",
// and the configurations in it are "Mail_1" and "Mail_2".
std::u16string CThreeWaySyncImpl::ConfigurationPath() const { return JoinWidePath(folder_, base_name_); }

std::u16string CThreeWaySyncImpl::ConfigurationName(size_t session) const {
  return base_name_ + (session == 0 ? u"_1" : u"_2");
}

// Named after the first configuration for both sessions, since the passes depend on a common
// history.
std::u16string CThreeWaySyncImpl::HistoryPath() const {
  return JoinWidePath(ConfigurationPath(), ConfigurationName(0));
}

Result CThreeWaySyncImpl::GetConfigurationNames(Char* path, int32_t* path_size, Char* first_name,
                                                int32_t* first_name_size, Char* second_name,
                                                int32_t* second_name_size) {
  return Guarded([&] {
    if (!IsInitialized()) return SE_E_NOT_INITIALIZED;
    if (!path_size && !first_name_size && !second_name_size) return SE_E_NULL_POINTER;
    const struct {
      std::u16string text;
      Char* buffer;
      int32_t* size;
    } outputs[] = {
        {ConfigurationPath(), path, path_size},
        {ConfigurationName(0), first_name, first_name_size},
        {ConfigurationName(1), second_name, second_name_size},
    };
    Result result = kOk;
    // A buffer that is too small does not stop the others from being filled, and the last such
    // failure is returned. A null pointer ends the loop at once.
    for (const auto& output : outputs) {
      const Result copied = CopyNameOut(output.text, output.buffer, output.size);
      if (copied == SE_E_NULL_POINTER) return copied;
      if (Failed(copied)) result = copied;
    }
    return result;
  });
}

Result CThreeWaySyncImpl::UpdateTables(const CategoryMask* categories) {
  return ForBothSessions([&](ISyncEngine& session) { return session.UpdateTables(nullptr, categories); });
}

Result CThreeWaySyncImpl::SetMainSystem(const Guid* connector) {
  return ForBothSessions([&](ISyncEngine& session) { return session.SetMainSystem(connector); });
}

Result CThreeWaySyncImpl::GetConfigurationGuid(Guid* connector) {
  if (!IsInitialized()) return SE_E_NOT_INITIALIZED;
  if (!connector) return SE_E_NULL_POINTER;
  Guid first{};
  Guid second{};
  RETURN_IF_FAILED(sessions_[0]->GetMainSystem(&first, nullptr, nullptr));
  RETURN_IF_FAILED(sessions_[1]->GetMainSystem(&second, nullptr, nullptr));
  // The two sessions must agree on the main system; `connector` is left untouched when they
  // differ.
  if (first != second) return SE_E_NO_SYSTEM_RECORD;
  *connector = first;
  return kOk;
}

Result CThreeWaySyncImpl::ValidateConfiguration() {
  Guid main_system{};
  // Called for its check that both sessions have the same main system; the GUID itself is not
  // used.
  RETURN_IF_FAILED(GetConfigurationGuid(&main_system));
  uint32_t count = 0;
  // The first session's count sets the range, and each index is used for both sessions. With no
  // sections the configuration passes.
  RETURN_IF_FAILED(sessions_[0]->GetSectionCount(&count));
  for (int32_t section = 0; section < static_cast<int32_t>(count); ++section) {
    // Every question about the section is asked before a mismatch counts, so a failing one is what is reported.
    bool mismatch = false;
    RETURN_IF_FAILED(CheckDirections(section, &mismatch));
    RETURN_IF_FAILED(CheckFilters(section, &mismatch));
    if (mismatch) return SE_E_FOLDER_MAPPING_INACTIVE;
  }
  return kOk;
}

Result CThreeWaySyncImpl::CheckDirections(int32_t section, bool* mismatch) {
  PairState first;
  PairState second;
  RETURN_IF_FAILED(ReadPairState(*sessions_[0], section, &first));
  RETURN_IF_FAILED(ReadPairState(*sessions_[1], section, &second));
  // Disabled in both sessions is no mismatch, whatever the directions. Enabled in one only is a
  // mismatch, and so is enabled in both with either one not two-way. The flag is only ever raised,
  // so a later check cannot take it back.
  if (first.enabled != second.enabled || (first.enabled && !(first.two_way && second.two_way))) *mismatch = true;
  return kOk;
}

Result CThreeWaySyncImpl::CheckFilters(int32_t section, bool* mismatch) {
  // A section that the first configuration leaves unpaired has no filters, and the second is not asked: it would fail
  // for every section that it leaves unpaired too.
  bool selected = false;
  const Result first = HasSelectedFilter(*sessions_[0], section, &selected);
  if (first == SE_E_NO_SECTIONS) return kOk;
  RETURN_IF_FAILED(first);
  if (selected) *mismatch = true;
  // This overwrites `selected`, which is why the first answer was noted above. Here
  // SE_E_NO_SECTIONS is passed on as a failure, because the first session does have the section
  // paired.
  RETURN_IF_FAILED(HasSelectedFilter(*sessions_[1], section, &selected));
  if (selected) *mismatch = true;
  return kOk;
}

Result CThreeWaySyncImpl::RegisterCallback(ISyncCallback* callback) {
  return ForBothSessions([&](ISyncEngine& session) { return session.RegisterSyncCallback(callback); });
}

Result CThreeWaySyncImpl::UnregisterCallback(ISyncCallback* callback) {
  return ForBothSessions([&](ISyncEngine& session) { return session.UnregisterSyncCallback(callback); });
}

Result CThreeWaySyncImpl::Synchronize(int32_t section) {
  return Guarded([&] {
    RETURN_IF_FAILED(PrepareSessions(section));
    for (const Pass& pass : kPasses) RETURN_IF_FAILED(RunPass(*sessions_[pass.session], pass.option, section));
    // Reached only when all four passes succeed. After an earlier failure the option stays set,
    // and the next run sets it again in PrepareSessions anyway.
    return ForBothSessions([](ISyncEngine& session) { return ClearOption(session, kOption2ThreeWay); });
  });
}

// Must finish before the first pass, since both sessions need the sync type, the option and the
// history path by then. The type is stored with the section, the other two with the session.
Result CThreeWaySyncImpl::PrepareSessions(int32_t section) {
  RETURN_IF_FAILED(ForBothSessions([&](ISyncEngine& session) { return StoreThreeWaySyncType(session, section); }));
  RETURN_IF_FAILED(ForBothSessions([](ISyncEngine& session) { return SetOption(session, kOption2ThreeWay); }));
  // Kept in a local because both calls receive a pointer into it.
  const std::u16string history_path = HistoryPath();
  return ForBothSessions(
      [&](ISyncEngine& session) { return session.SetParameter(nullptr, kHistoryPathParameter, history_path.c_str()); });
}

}  // namespace zrbond
