#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

constexpr const char* kLibraryName = kOnWindows ? "zrbondEx.dll" : "libzrbondEx.so";
constexpr const char* kThreeWayFactoryName =
    kOnWindows && sizeof(void*) == 4 ? "_CreateThreeWaySyncSession@4" : "CreateThreeWaySyncSession";

template <typename Session>
Session* CallFactory(const platform::Module& library, const char* name) {
  const auto create = library.Find<Result(ZRBOND_STDCALL*)(Session**)>(name);
  Session* session = nullptr;
  EXPECT_TRUE(create && create(&session) == kOk) << name;
  return session;
}

}  // namespace

void SessionCloser::operator()(ISyncEngine* session) const {
  EXPECT_THAT(session->Shutdown(), testing::AnyOf(kOk, SE_E_NOT_INITIALIZED));
  session->Release();
}

void SessionCloser::operator()(IThreeWaySync* session) const {
  EXPECT_EQ(session->Uninitialize(), kOk);
  session->Destroy();
}

SystemFixture::SystemFixture() {
  EXPECT_EQ(library_.Load(BuiltFile(kLibraryName)), platform::Error::kOk);
  EXPECT_EQ(standin::RegisterSampleConnectors(), platform::Error::kOk);
}

EngineSession SystemFixture::NewSession() const {
  return EngineSession(CallFactory<ISyncEngine>(library_, "CreateSyncEngineSession"));
}

ThreeWaySession SystemFixture::NewThreeWaySession() const {
  return ThreeWaySession(CallFactory<IThreeWaySync>(library_, kThreeWayFactoryName));
}

EngineSession SystemFixture::Open(const Char* name) const {
  EngineSession session = NewSession();
  EXPECT_EQ(session->Initialize(name, folder_.WidePath().c_str(), kDefaultLanguageId), kOk);
  return session;
}

EngineSession SystemFixture::Create(const standin::SampleConnector& main_system, const Char* name) const {
  EngineSession session = NewSession();
  EXPECT_EQ(session->Initialize(name, folder_.WidePath().c_str(), kDefaultLanguageId), SE_S_ENGINE_CODE_112);
  EXPECT_EQ(session->UpdateTables(nullptr, &standin::kSampleCategories), kOk);
  EXPECT_EQ(session->SetMainSystem(&main_system.class_id), kOk);
  return session;
}

}  // namespace zrbond::test
