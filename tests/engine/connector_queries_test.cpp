/*
 * Drives the engine's operations on connectors, from lists and counted sessions to users, options,
 * validation, folders and field values, above a scripted host and a translator that records its
 * calls. A typical test begins a session in the role that the operation needs, scripts the host's
 * answer, calls the engine and compares the result. Operations on a section are run as one batch,
 * so that a rule they share can be checked in a single expectation. The fixture also keeps alive
 * the objects behind any field it hands out, and the last test reuses it all with a host that
 * offers sessions and nothing else.
 */
#include "bridge/translator.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "shared_memory.h"
#include "support/engine_fixture/engine_fixture.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

constexpr const Guid* kConnector = &kPhone.class_id;
constexpr int32_t kType = kSectionTypeAddresses;

class ConnectorQueriesTest : public EngineFixture {
 protected:
  using EngineFixture::EngineFixture;

  // An assertion in a helper leaves just the helper, so after a failed begin the test goes on and
  // its later expectations fail too.
  void Begin(int32_t role) { ASSERT_EQ(engine_->BeginConnectorSession(kConnector, role), kOk); }

  // The results of all the operations that name a section and need the options session.
  std::vector<Result> AskAboutSection(const Guid* connector, int32_t type) {
    Owned<IConnectorOptionsList> options;
    Char text[100];
    // The size counts characters here, 100 of them. The call for the whole block sets it anew to
    // sizeof(text), 200 bytes, because the call before it may have changed the value.
    int32_t size = std::size(text);
    const Result listed = engine_->QueryConnectorOptions(connector, type, 0, Out(options));
    // The calls in braces run from left to right, so the value set by name is there when the next
    // call reads it, and the block is read before it is replaced by an empty one.
    return {listed,
            engine_->SetConnectorOptionByName(connector, type, 0, u"View", u"List"),
            engine_->GetConnectorOptionByName(connector, type, 0, u"View", text, &size),
            engine_->GetAllConnectorOptions(connector, type, 0, text, &(size = sizeof(text))),
            engine_->SetAllConnectorOptions(connector, type, 0, "", 0),
            engine_->IsValidSectionToConfigure(connector, type, 0),
            engine_->ValidateSectionConfiguration(connector, type, 0)};
  }

  // What ZRValidateConfiguration is asked to check: the block's capacity, then the type of each section.
  std::vector<uint32_t> ValidatedTypes(const Guid* connector) {
    std::vector<uint32_t> numbers;
    host_.On(kZRValidateConfiguration, [&](const ValidatedSections* sections, const char* folder, const char* name,
                                           uint32_t, SectionRequest* request) {
      EXPECT_EQ(folder, engine_->configuration().GetModuleFolder());
      EXPECT_STREQ(name, "test");
      // The unary plus makes a plain integer of the field, so that the expectation does not bind a
      // reference to the field itself.
      EXPECT_EQ(+request->section_type, 0xFFFF);
      numbers.push_back(+sections->capacity);
      // The entries follow the header directly in memory. The capacity says how many fit, and the
      // loop stops at the number in use.
      const auto* entries = reinterpret_cast<const ValidatedSection*>(sections + 1);
      for (uint32_t i = 0; i < sections->used; ++i) numbers.push_back(+entries[i].section_type);
      return 0;
    });
    // Each call adds one more use of the options session and does not end it, which is harmless to
    // a second call for the same connector.
    EXPECT_EQ(engine_->BeginConnectorSession(connector, kRoleOptions), kOk);
    EXPECT_EQ(engine_->ValidateConfiguration(connector), kOk);
    return numbers;
  }

  // Walks from the connector list through the connector's address section to the field with the
  // given map code. The list is released on return, while the info, sections, section and fields
  // stay in the fixture.
  Owned<IConnectorField> AddressField(const standin::SampleConnector& connector, int32_t map_code) {
    Owned<IConnectorList> connectors;
    Owned<IConnectorInfo> info;
    Owned<IConnectorField> field;
    EXPECT_EQ(engine_->GetConnectorList(Out(connectors)), kOk);
    EXPECT_EQ(connectors->FindByClsid(&connector.class_id, Out(info)), kOk);
    // The slot is made first and filled through references. They hold until the vector grows
    // again, which does not happen within this call.
    field_owners_.emplace_back();
    auto& [sections, section, fields] = field_owners_.back();
    EXPECT_EQ(info->GetSections(Out(sections)), kOk);
    EXPECT_EQ(sections->GetItem(connector.sections.addresses, Out(section)), kOk);
    EXPECT_EQ(section->GetFields(Out(fields)), kOk);
    EXPECT_EQ(fields->FindByMapCode(map_code, Out(field)), kOk);
    infos_.push_back(std::move(info));
    return field;
  }

  // A field works only while the objects that it came from are there.
  std::vector<Owned<IConnectorInfo>> infos_;
  // Members are destroyed in reverse order, so these go before the infos from which they were
  // taken.
  std::vector<std::tuple<Owned<IConnectorSectionsList>, Owned<IConnectorSection>, Owned<IConnectorFieldList>>>
      field_owners_;
};

TEST_F(ConnectorQueriesTest, TheConnectorListOpensClosedTablesForItselfAlone) {
  Owned<IConnectorList> open;
  ASSERT_EQ(engine_->GetConnectorList(Out(open)), kOk);
  int32_t open_count = 0;
  ASSERT_EQ(open->GetCount(&open_count), kOk);
  ASSERT_EQ(open_count, 3);  // the three sample connectors

  // The tables are closed behind the engine's back, and the record of calls is cleared after that
  // so that it shows just what listing does: open them, read, and leave them closed as they were
  // found.
  ASSERT_EQ(NumberOf(ZRX_dCloseTable(&engine_->context())), 0);
  translator_.calls.clear();
  Owned<IConnectorList> listed;
  ASSERT_EQ(engine_->GetConnectorList(Out(listed)), kOk);
  EXPECT_THAT(translator_.calls, ElementsAre("OpenTable()", "CloseTable()"));
  int32_t count = 0;
  EXPECT_EQ(listed->GetCount(&count), kOk);
  EXPECT_EQ(count, 3);
  Owned<IConnectorInfo> phone;
  // The list must answer from what it has read, as the tables are closed again by now.
  EXPECT_EQ(listed->FindByClsid(&kPhone.class_id, Out(phone)), kOk);
  ASSERT_EQ(NumberOf(ZRX_dOpenTable(&engine_->context())), 0);
}

TEST_F(ConnectorQueriesTest, SessionsAreCountedByRole) {
  // A role outside the accepted ones gives the same result as a missing connector.
  for (const int32_t role : {0, 9}) EXPECT_EQ(engine_->BeginConnectorSession(kConnector, role), SE_E_NULL_POINTER);
  EXPECT_EQ(engine_->BeginConnectorSession(nullptr, kRoleUsers), SE_E_NULL_POINTER);

  Begin(kRoleUsers);
  // The users session is open, yet the query denies it until the options session has begun as
  // well. The same question then gets kOk.
  EXPECT_EQ(engine_->IsConnectorSessionOpen(kConnector, kRoleUsers), SE_E_NO_CONNECTOR_SESSION);
  Begin(kRoleOptions);
  EXPECT_EQ(engine_->IsConnectorSessionOpen(kConnector, kRoleUsers), kOk);
  EXPECT_EQ(engine_->EndConnectorSession(kConnector, kRoleOptions), kOk);
  EXPECT_EQ(engine_->EndConnectorSession(kConnector, kRoleOptions), SE_E_NO_CONNECTOR_SESSION);
}

// The connector names its files after these, inside the configuration's folder.
TEST_F(ConnectorQueriesTest, AConnectorWhoseTablesLeadOutOfTheFolderIsRefused) {
  // This is a sibling of the configuration's folder: for a folder /t/x the path is "/t/x escape",
  // reached from inside as "../x escape".
  const std::string beside = folder_.path() + " escape";
  const std::string escape = "../" + platform::FileNameOf(beside);
  // The name can lead out through the system's own AppLoc or through a section's Code, and either
  // one alone must be enough for a refusal.
  for (const bool in_section : {false, true}) {
    std::string original;
    const auto rename = [&](std::string_view text) {
      const auto set = [&](auto& field) {
        // The first change saves the old text, and the closing rename puts it back without
        // overwriting the saved copy.
        if (original.empty()) original = FixedText(field);
        SetFixedText(field, text);
      };
      ChangeSystem(kPhone, [&](System& system) {
        in_section ? set(system.sections[kPhone.sections.addresses].Code) : set(system.head.AppLoc);
      });
    };
    rename(escape);
    // An engine session keeps the record that a connector was first begun with.
    engine_ = NewEngine();
    ASSERT_EQ(Initialize(), kOk);
    EXPECT_TRUE(Failed(engine_->BeginConnectorSession(kConnector, kRoleOptions))) << in_section;
    // A write that got through would create a file at the place that is checked after the loop.
    EXPECT_EQ(engine_->SetConnectorOptionByName(kConnector, kType, 0, u"View", u"Cards"), SE_E_NO_CONNECTOR_SESSION);
    rename(original);
  }
  EXPECT_FALSE(platform::PathExists(beside));
  EXPECT_FALSE(folder_.Has(platform::FileNameOf(beside)));
  // With the original names restored, the same begin succeeds, so the names alone caused the
  // refusals.
  engine_ = NewEngine();
  ASSERT_EQ(Initialize(), kOk);
  Begin(kRoleOptions);
}

TEST_F(ConnectorQueriesTest, TheMainSystemRoleChoosesTheMainSystemAndIncludesFolders) {
  EXPECT_EQ(engine_->BeginConnectorSession(&kUnknownConnector, kRoleMainSystem), SE_E_CODE_15315);

  host_.On(kZRBeginSession, [&](ConnectorSessionRequest* request, ConnectorSessionBlock* block) {
    return request->kind == kRoleMainSystem ? 1 : host_.CallStandIn(kZRBeginSession, request, block);
  });
  EXPECT_EQ(engine_->BeginConnectorSession(kConnector, kRoleMainSystem), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(host_.CallCount(kZREndSession), 1);
  host_.Forget(kZRBeginSession);

  Begin(kRoleMainSystem);
  EXPECT_EQ(+engine_->main_system()->head.SysID, kPhone.system_id);
  // The folders part can be ended by itself. The main system role then counts as incomplete and
  // cannot be ended until folders are begun again.
  EXPECT_EQ(engine_->EndConnectorSession(kConnector, kRoleFolders), kOk);
  EXPECT_EQ(engine_->EndConnectorSession(kConnector, kRoleMainSystem), SE_E_NO_CONNECTOR_SESSION);
  Begin(kRoleFolders);
  EXPECT_EQ(engine_->EndConnectorSession(kConnector, kRoleMainSystem), kOk);
  // Four ends in all: one after the refused begin, one for folders alone, and two for the main
  // system together with its folders.
  EXPECT_EQ(host_.CallCount(kZREndSession), 4);
}

TEST_F(ConnectorQueriesTest, TheConfigurationSessionRollsBackToTheLastBackup) {
  EXPECT_EQ(engine_->BackupConfiguration(), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(engine_->IsConnectorSessionOpen(nullptr, kRoleConfiguration), SE_E_NO_CONNECTOR_SESSION);
  // The configuration role concerns no connector, so a null id is right here, though the users
  // role refuses it.
  ASSERT_EQ(engine_->BeginConnectorSession(nullptr, kRoleConfiguration), kOk);
  EXPECT_EQ(engine_->IsConnectorSessionOpen(nullptr, kRoleConfiguration), kOk);
  Pair(kAddresses);
  ASSERT_EQ(engine_->BackupConfiguration(), kOk);
  Pair(kTodos);
  ASSERT_EQ(engine_->EndConnectorSession(nullptr, kRoleConfiguration), kOk);
  EXPECT_EQ(DirectionOf(*engine_, kAddresses), kSectionDirectionTwoWay);
  EXPECT_EQ(DirectionOf(*engine_, kTodos), kSectionDirectionUnpaired);
}

TEST_F(ConnectorQueriesTest, UsersAreListedAndChosen) {
  uint32_t number = 0;
  EXPECT_EQ(engine_->QueryUserFlags(kConnector, &number), SE_E_NO_CONNECTOR_SESSION);
  folder_.Write("phone/users.txt", "Ann\nJürgen\n");
  Begin(kRoleUsers);
  EXPECT_EQ(engine_->QueryUserFlags(kConnector, &number), kOk);
  EXPECT_EQ(number, 1u);

  // A refused name gives both a result and a text in the context, and the next call with a known
  // name works as usual.
  EXPECT_EQ(engine_->SetUserNameForConnector(kConnector, u"Nobody"), SE_E_NOT_FOUND);
  EXPECT_STREQ(engine_->context().error_text, "There is no user \"Nobody\".");
  EXPECT_EQ(engine_->SetUserNameForConnector(kConnector, u"Jürgen"), kOk);
  EXPECT_EQ(GotText(*engine_, &ISyncEngine::QueryUser, kConnector), u"Jürgen");

  Owned<IUserList> users;
  ASSERT_EQ(engine_->QueryUserList(kConnector, Out(users)), kOk);
  // The list must go on answering after the engine that made it has shut down.
  ASSERT_EQ(engine_->Shutdown(), kOk);
  EXPECT_EQ(users->GetCount(&number), kOk);
  EXPECT_EQ(number, 2u);
  // Two names give the indexes 0 and 1. Ann is first in the file but has index 1, so the order of
  // the list is not that of the file.
  EXPECT_EQ(GotText(*users, &IUserList::GetUserName, 1), u"Ann");
  int32_t size = 0;
  EXPECT_EQ(users->GetUserName(2, nullptr, &size), SE_E_INDEX_OUT_OF_RANGE);
}

TEST_F(ConnectorQueriesTest, AUserNameMustEndWithinItsBuffer) {
  Begin(kRoleUsers);
  // The handler sees this variable by reference, so changing it later changes the answer without
  // scripting the host again.
  size_t length = 1559;
  host_.On(kZRQueryUser, [&](UserRequest* request) {
    EXPECT_EQ(*request->name_size, 1560u);
    // The handler writes no terminator, so the engine can find the end of the name just where its
    // buffer was already zero.
    std::fill_n(request->name, length, 'n');
    return 4260;  // a success too
  });
  int32_t size = 0;
  // 1559 characters and a terminator make the 1560 that the caller is told to provide.
  EXPECT_EQ(engine_->QueryUser(kConnector, nullptr, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 1560);
  // Now the name fills the whole buffer and no terminator is left. The engine has to refuse it
  // instead of reading on past the end.
  length = 1560;
  EXPECT_EQ(engine_->QueryUser(kConnector, nullptr, &size), SE_E_CONNECTOR_REQUEST_FAILED);
}

TEST_F(ConnectorQueriesTest, AFaultyUserListIsReported) {
  Begin(kRoleUsers);
  Owned<IUserList> users;
  host_.Answer(kZRQueryUserList, 4100);
  // The connector's code ends up in the low half of the result: 4100 is 0x1004.
  EXPECT_EQ(engine_->QueryUserList(kConnector, Out(users)), MakeResult(0x82BC1004));
  host_.Answer(kZRQueryUserList, 0);
  // An answer of 0 with nothing filled in has a result of its own, different from that of a count
  // without names.
  EXPECT_EQ(engine_->QueryUserList(kConnector, Out(users)), SE_E_CODE_15369);

  bool has_array = false;
  int32_t answer = 0;
  // Both variables are read at each call. The host thus first claims two names without an array,
  // then sends the array along with an error, and at last sends it with success.
  host_.On(kZRQueryUserList, [&](UserListRequest* request) {
    request->count = 2;
    if (!has_array) return answer;
    request->names = standin::AllocateArray<Char*>(platform::AllocateTask, 2);
    // Just the second name is provided. The empty first one is what makes the successful answer
    // end in a null pointer error.
    request->names[1] = standin::AllocateArray<Char>(platform::AllocateTask, 1);
    return answer;
  });
  EXPECT_EQ(engine_->QueryUserList(kConnector, Out(users)), SE_E_CONNECTOR_REQUEST_FAILED);
  has_array = true;
  answer = 4100;  // the names that come with it are freed all the same (the leak check sees it)
  EXPECT_EQ(engine_->QueryUserList(kConnector, Out(users)), MakeResult(0x82BC1004));
  answer = 0;
  EXPECT_EQ(engine_->QueryUserList(kConnector, Out(users)), SE_E_NULL_POINTER);
  uint32_t count = 0;
  // A failed query still leaves an object behind, and that object reports its own state when it is
  // asked.
  EXPECT_EQ(users->GetCount(&count), SE_E_OBJECT_CREATE_FAILED);
}

TEST_F(ConnectorQueriesTest, OptionsAreListedSetAndCarriedAsABlock) {
  Begin(kRoleOptions);
  const auto view_of = [&](int32_t type) {
    return GotText(*engine_, &ISyncEngine::GetConnectorOptionByName, kConnector, type, 0, u"View");
  };
  ASSERT_EQ(engine_->SetConnectorOptionByName(kConnector, kType, 0, u"View", u"Cards"), kOk);
  // A value that the option does not know is refused, and the one set before it stays.
  EXPECT_EQ(engine_->SetConnectorOptionByName(kConnector, kType, 0, u"View", u"Neither"), E_INVALIDARG);
  EXPECT_EQ(view_of(kType), u"Cards");

  Owned<IConnectorOptionsList> options;
  Owned<IConnectorOption> option;
  ASSERT_EQ(engine_->QueryConnectorOptions(kConnector, kType, 0, Out(options)), kOk);
  ASSERT_EQ(options->GetItem(0, Out(option)), kOk);
  uint32_t selected = 0;
  EXPECT_EQ(option->GetSelected(&selected), kOk);
  // The selection is an index into the option's values, so it is passed on to fetch the text.
  EXPECT_EQ(GotText(*option, &IConnectorOption::GetValue, selected), u"Cards");

  std::string block(1, '\0');
  int32_t size = 1;
  // One byte cannot hold the block. The failing call puts the needed size into size, which then
  // serves for the buffer and the second attempt.
  EXPECT_EQ(engine_->GetAllConnectorOptions(kConnector, kType, 0, block.data(), &size), SE_E_BUFFER_TOO_SMALL);
  block.resize(size);
  ASSERT_EQ(engine_->GetAllConnectorOptions(kConnector, kType, 0, block.data(), &size), kOk);
  ASSERT_EQ(engine_->SetAllConnectorOptions(kConnector, kSectionTypeTodos, 0, block.data(), size), kOk);
  EXPECT_EQ(view_of(kSectionTypeTodos), u"Cards");

  EXPECT_EQ(engine_->ConnectorOptions(kConnector, 1, kType, 0), SE_E_CODE_15144);
  EXPECT_EQ(engine_->ConnectorOptions(&kUnknownConnector, 0, kType, 0), SE_E_CODE_15315);
  EXPECT_EQ(engine_->ConnectorOptions(kConnector, 0, kType, 0), kOk);
  EXPECT_EQ(view_of(kType), u"List");
}

TEST_F(ConnectorQueriesTest, ASectionIsCheckedBeforeTheConnectorIsAsked) {
  using testing::Each;
  // The expectations follow the order of the checks: a null connector, an unknown one, a section
  // type the connector lacks, and a missing session. Each case passes the earlier checks and stops
  // at the next.
  EXPECT_THAT(AskAboutSection(nullptr, kType), Each(SE_E_NULL_POINTER));
  EXPECT_THAT(AskAboutSection(&kUnknownConnector, kType), Each(SE_E_CODE_15315));
  EXPECT_THAT(AskAboutSection(kConnector, kSectionTypeExpenses), Each(SE_E_CODE_15368));
  EXPECT_THAT(AskAboutSection(kConnector, kType), Each(SE_E_NO_CONNECTOR_SESSION));
  Begin(kRoleOptions);
  EXPECT_THAT(AskAboutSection(kConnector, kType), Each(kOk));
  // The tables change while the session is open, and the operations must notice it without a new
  // session.
  ChangeSystem(kPhone, [](System& system) { system.sections[kPhone.sections.addresses].SectionAttrib = 0; });
  EXPECT_THAT(AskAboutSection(kConnector, kType), Each(SE_E_SECTION_SKIPPED));
}

TEST_F(ConnectorQueriesTest, UnknownAndEmptyAnswersHaveTheirFallbacks) {
  Begin(kRoleOptions);
  // Gives one answer to the five host functions behind the batch and fills in no data, so the
  // results show what the engine makes of the bare number.
  const auto answer_all = [&](int32_t answer) {
    host_.Answer(kZRQueryConnectorOptions, answer);
    host_.Answer(kZRGetSetConnectorOptionByName, answer);
    host_.Answer(kZRGetSetAllConnectorOptions, answer);
    host_.Answer(kZRValidSectionToConfigure, answer);
    host_.Answer(kZRValidateSectionConfiguration, answer);
    return AskAboutSection(kConnector, kType);
  };
  constexpr Result kFailed = SE_E_CONNECTOR_OPERATION_FAILED;
  // For six of the operations 1 is a plain failure. The check whether a section can be configured
  // gives it a result of its own.
  EXPECT_THAT(answer_all(1), ElementsAre(kFailed, kFailed, kFailed, kFailed, kFailed, SE_E_CODE_15367, kFailed));
  // Success without data is enough for all but reading an option by name, which has no value to
  // return.
  EXPECT_THAT(answer_all(0), ElementsAre(kOk, kOk, kFailed, kOk, kOk, kOk, kOk));

  // What comes with a failure is the connector's all the same, and is freed (the leak check sees it).
  host_.On(kZRGetSetConnectorOptionByName, [](NamedOptionRequest* request, uint32_t) {
    // The engine frees this memory, so it has to come from the allocator that both sides share.
    // The 6 bytes copied are Cards and its terminator.
    request->value = static_cast<char*>(platform::AllocateTask(8));
    std::memcpy(request->value, "Cards", 6);
    return 1;
  });
  host_.On(kZRQueryConnectorOptions, [](OptionListRequest* request) {
    // The array and the name in it are separate allocations, and the engine has to free both.
    request->options = static_cast<ConnectorOption*>(platform::AllocateTask(sizeof(ConnectorOption)));
    *request->options = {.id = 1, .name = static_cast<char*>(platform::AllocateTask(8))};
    std::memcpy(request->options->name, "View", 5);
    request->count = 1;
    return 1;
  });
  std::u16string value(10, u'\0');
  // Ten characters are plenty for Cards, so the failure comes from the host's answer and not from
  // the buffer.
  int32_t size = 10;
  EXPECT_EQ(engine_->GetConnectorOptionByName(kConnector, kType, 0, u"View", value.data(), &size), kFailed);
  Owned<IConnectorOptionsList> options;
  EXPECT_EQ(engine_->QueryConnectorOptions(kConnector, kType, 0, Out(options)), kFailed);
  EXPECT_FALSE(options);
}

TEST_F(ConnectorQueriesTest, ValidationCoversTheEnabledPairsOfTheConnector) {
  Pair(kAddresses, kPhone);
  Pair(kAppointments, kTablet);
  Pair(kTodos, kPhone);
  // The pair stays but is disabled, and validation must leave it out although both of its sides
  // exist.
  EditSection(*engine_, kTodos, [](ISectionData& data) { return data.SetEnabled(0); });
  EXPECT_THAT(ValidatedTypes(kConnector), ElementsAre(4, kSectionTypeAddresses));
  // The desk takes part in both enabled pairs, so the same configuration gives it two entries.
  EXPECT_THAT(ValidatedTypes(&kDesk.class_id), ElementsAre(4, kSectionTypeAddresses, kSectionTypeAppointments));

  // An unknown connector gets a different result here than from the operations on a section.
  EXPECT_EQ(engine_->ValidateConfiguration(&kUnknownConnector), SE_E_NULL_POINTER);
  translator_.answers["GetSectionList"] = {49};
  EXPECT_EQ(engine_->ValidateConfiguration(kConnector), E_FAIL);
  ChangeSystem(kPhone, [](System& system) {
    for (SectionRecord& section : system.sections) section.SectionAttrib = 0;
  });
  EXPECT_EQ(engine_->ValidateConfiguration(kConnector), SE_E_SECTION_SKIPPED);
}

TEST_F(ConnectorQueriesTest, AValidatingConnectorReachesTheHostAndReportsWhatIsWrong) {
  Pair(kAddresses);
  Begin(kRoleOptions);
  RecordingCallback callback(kCallbackConnectorMessages);
  // The callback has to be registered before the validation, because the messages arrive while
  // that call runs.
  EXPECT_EQ(engine_->RegisterSyncCallback(&callback), kOk);
  EXPECT_EQ(engine_->ValidateConfiguration(kConnector), kOk);
  EXPECT_THAT(callback.calls, ElementsAre("message 3 0 0 0"));

  // The bad value goes straight into the file, since setting an unknown value through the engine
  // would be refused.
  folder_.Write("phone/addresses.options", "View=Sideways\n");
  EXPECT_EQ(engine_->ValidateConfiguration(kConnector), SE_E_FILE_ACCESS);
  // The callback's answer decides the result: the options are still wrong, but a cancelling host
  // turns the file error into a cancellation.
  callback.answer = SE_E_CANCELLED;
  EXPECT_EQ(engine_->ValidateSectionConfiguration(kConnector, kType, 0), SE_E_CANCELLED);
}

TEST_F(ConnectorQueriesTest, FoldersAreListedForASectionThatHasThem) {
  // The nested path adds one to the expected count, not two. Together with Sent that makes 2.
  MakeMailFolder("phone", "Inbox/Work");
  MakeMailFolder("phone", "Sent");
  Owned<IFolderList> folders;
  EXPECT_EQ(engine_->GetFolderList(kConnector, kSectionTypeEmail, 0, Out(folders)), SE_E_NO_CONNECTOR_SESSION);
  Begin(kRoleFolders);
  // A session alone is not enough, as the address section has no folders and the request fails.
  EXPECT_EQ(engine_->GetFolderList(kConnector, kType, 0, Out(folders)), SE_E_CONNECTOR_REQUEST_FAILED);
  ASSERT_EQ(engine_->GetFolderList(kConnector, kSectionTypeEmail, 0, Out(folders)), kOk);
  int32_t count = 0;
  EXPECT_EQ(folders->GetCount(&count), kOk);
  EXPECT_EQ(count, 2);
}

TEST_F(ConnectorQueriesTest, FieldValuesComeFromTheSectionThatHasTheField) {
  constexpr int32_t kCategoryCode = 21280;
  constexpr int32_t kLastNameCode = 21020;
  host_.On(kZRQueryFieldValues, [&](FieldValuesRequest* request) {
    // The caller passes a connector and a field but no section, so the engine must have worked out
    // this type from the field.
    EXPECT_EQ(+request->section_type, kType);
    return host_.CallStandIn(kZRQueryFieldValues, request);
  });
  Owned<IFieldValueList> values;
  ASSERT_EQ(engine_->QueryFieldValues(kConnector, AddressField(kPhone, kCategoryCode).get(), Out(values)), kOk);
  EXPECT_EQ(GotText(*values, &IFieldValueList::GetValue, 1), u"Friends");
  // The test begins no session. The query opens one for itself and closes it again, hence the
  // single end call.
  EXPECT_EQ(host_.CallCount(kZREndSession), 1);

  // The map code is the same, but the field belongs to the desk and is not found among the phone's
  // own.
  EXPECT_EQ(engine_->QueryFieldValues(kConnector, AddressField(kDesk, kCategoryCode).get(), Out(values)),
            SE_E_NOT_FOUND);
  // This field does belong to the phone, so the lookup succeeds and the query stops for another
  // reason, with a different result.
  EXPECT_EQ(engine_->QueryFieldValues(kConnector, AddressField(kPhone, kLastNameCode).get(), Out(values)),
            SE_E_CODE_15353);
}

class MissingEntryPointsTest : public ConnectorQueriesTest {
 protected:
  // The base fixture takes the set of entry points, and here the host offers just those that begin
  // and end sessions.
  MissingEntryPointsTest() : ConnectorQueriesTest(HostEntryPoints::kSessionsOnly) {}
};

TEST_F(MissingEntryPointsTest, EachOperationHasItsOwnAnswer) {
  // Both sessions are opened first, so that the results below come from the missing entry points
  // and not from a missing session.
  Begin(kRoleOptions);
  Begin(kRoleUsers);
  constexpr Result kNotReady = SE_E_CONNECTOR_NOT_READY;
  // The first six operations agree, and just the last, the validation of a section, names the
  // missing entry point.
  EXPECT_THAT(AskAboutSection(kConnector, kType),
              ElementsAre(kNotReady, kNotReady, kNotReady, kNotReady, kNotReady, kNotReady, SE_E_ENTRY_POINT_MISSING));
  EXPECT_EQ(engine_->ValidateConfiguration(kConnector), SE_E_ENTRY_POINT_MISSING);
  // The section type 0 plays no part here, as the missing entry point decides the result.
  EXPECT_EQ(engine_->ConnectorOptions(kConnector, 0, 0, 0), SE_E_ENTRY_POINT_MISSING);
  int32_t size = 0;
  // Reading the user and setting the user answer differently when their entry points are absent,
  // so a caller cannot test for one shared code.
  EXPECT_EQ(engine_->QueryUser(kConnector, nullptr, &size), E_NOTIMPL);
  EXPECT_EQ(engine_->SetUserNameForConnector(kConnector, u"Ann"), kNotReady);
}

}  // namespace
}  // namespace zrbond::test
