#include "support/engine_fixture/engine_fixture.h"

#include "engine/parameters/table_of_contents.h"
#include "engine/system_lookup.h"
#include "peers/logging_entry_points.h"
#include "platform/paths.h"
#include "runtime/files/files.h"
#include "support/sample_tables/sample_tables.h"

namespace zrbond::test {

UnopenedEngineFixture::UnopenedEngineFixture(HostEntryPoints entry_points)
    : host_(modules_.path(), entry_points),
      translator_(modules_.path(), BuiltFile(kTranslatorFileName)),
      engine_(NewEngine()) {
  // A session only needs to be able to load it, so the smallest module will do.
  modules_.Write(kLoggingLibraryFileName, ReadFileText(BuiltFile("empty_translator.dll")));
  translator_.not_passed_on = {"SelectApps",   "SelectSections", "SelectFilesEx",
                               "BeginSession", "TranslateEx",    "EndSession"};
}

UnopenedEngineFixture::~UnopenedEngineFixture() {
  translator_.hooks.clear();
  if (engine_ && engine_->configuration().IsInitialized()) {
    EXPECT_EQ(engine_->Shutdown(), kOk);
  }
}

Owned<CSyncEngineImpl> UnopenedEngineFixture::NewEngine() const {
  return Owned<CSyncEngineImpl>(new CSyncEngineImpl(modules_.path()));
}

Result UnopenedEngineFixture::Initialize() {
  return engine_->Initialize(u"test", folder_.WidePath().c_str(), kDefaultLanguageId);
}

void UnopenedEngineFixture::OpenWithDesk() {
  ASSERT_EQ(NumberOf(ZRUTCreateDirectoryPath(ConfigurationFile("").c_str())), 0);
  MakeSampleTables(ConfigurationFile(""));
  ASSERT_EQ(Initialize(), SE_S_ENGINE_CODE_112);  // tables without a main system are no set-up configuration
  ASSERT_EQ(engine_->SetMainSystem(&kDesk.class_id), kOk);
}

std::string UnopenedEngineFixture::ConfigurationFile(std::string_view name) const {
  return platform::JoinPath(folder_.Path("test.cfg"), name);
}

void UnopenedEngineFixture::Pair(int32_t section, const standin::SampleConnector& partner) {
  ASSERT_EQ(engine_->SetSectionConnector(section, &partner.class_id), kOk);
}

void UnopenedEngineFixture::MakeMailFolder(std::string_view connector_folder, std::string_view path) const {
  const std::string mail = platform::JoinPath(folder_.Path(connector_folder), "mail");
  ASSERT_EQ(NumberOf(ZRUTCreateDirectoryPath(platform::JoinPath(mail, path).c_str())), 0);
}

std::unique_ptr<CZRXProfile> UnopenedEngineFixture::ProfileOf(int32_t section) const {
  auto profile = std::make_unique<CZRXProfile>(ConfigurationFile("zrbond.zpf"));
  EXPECT_EQ(profile->Load(ProfileNumber(section)), kProfileOk);
  return profile;
}

void UnopenedEngineFixture::ChangeProfile(int32_t section, const std::function<void(CZRXProfile&)>& change) const {
  const std::unique_ptr<CZRXProfile> profile = ProfileOf(section);
  change(*profile);
  EXPECT_EQ(profile->Save(ProfileNumber(section)), kProfileOk);
}

void UnopenedEngineFixture::ChangeSystem(const standin::SampleConnector& connector,
                                         const std::function<void(System&)>& change) {
  const Result result = WithTables(engine_->configuration(), [&](TableDatabase& tables) {
    System system;
    RETURN_IF_FAILED(ResultFromTableError(ZRTBReadSystem(tables, connector.system_id, &system)));
    change(system);
    return ResultFromTableError(ZRTBWriteSystem(tables, connector.system_id, system));
  });
  EXPECT_EQ(result, kOk);
}

void UnopenedEngineFixture::Reopen() {
  ASSERT_EQ(engine_->Shutdown(), kOk);
  ASSERT_EQ(Initialize(), kOk);
}

std::optional<std::string> UnopenedEngineFixture::StoredParameter(const std::string& name) const {
  platform::CompoundFile file;
  EXPECT_EQ(file.Open(ConfigurationFile("ProdInfo.cfg"), platform::StorageAccess::kReadWrite), kOk);
  platform::Storage storage;
  EXPECT_EQ(file.root().OpenStorage("0", &storage), kOk);  // Initialize sets the very first parameter
  CProdInfoTOC parameters(kDefaultCipherKey);
  EXPECT_EQ(parameters.Initialize(storage), kOk);
  const std::optional<std::string> short_name = parameters.FindName(name);
  if (!short_name) return std::nullopt;
  platform::Stream stream;
  std::string hex;
  EXPECT_EQ(storage.OpenStream(*short_name, &stream), kOk);
  EXPECT_EQ(stream.ReadAll(&hex), kOk);
  return DecipherFromHex(hex, kDefaultCipherKey);
}

}  // namespace zrbond::test
