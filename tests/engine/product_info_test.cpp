#include "engine/parameters/product_info.h"

#include "runtime/log/options.h"
#include "support/engine_fixture/engine_fixture.h"

namespace zrbond::test {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr CipherKey kKey = {0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF};

// A stream of the root, or of one of its storages.
std::string ReadStream(const std::string& path, const char* storage_name, const char* name) {
  platform::CompoundFile file;
  EXPECT_EQ(file.Open(path, platform::StorageAccess::kRead), kOk);
  platform::Storage storage = file.root();
  if (storage_name && Failed(file.root().OpenStorage(storage_name, &storage))) return "no storage";
  platform::Stream stream;
  std::string bytes;
  return Succeeded(storage.OpenStream(name, &stream)) && Succeeded(stream.ReadAll(&bytes)) ? bytes : "no stream";
}

class ProductInfoTest : public testing::Test {
 protected:
  [[nodiscard]] Result Write(const std::string& prog_id, const std::string& name, const std::string& value) const {
    CProdInfo store(kKey);
    RETURN_IF_FAILED(store.Open(folder_.path()));
    RETURN_IF_FAILED(store.WriteParameterValue(prog_id, name, value));
    return store.Close();
  }

  void ReplaceRootStream(const char* name, const std::string& bytes) const {
    platform::CompoundFile file;
    ASSERT_EQ(file.Open(path_, platform::StorageAccess::kReadWrite), kOk);
    ASSERT_EQ(file.root().WriteStream(name, bytes.data(), bytes.size()), kOk);
    ASSERT_EQ(file.Close(), kOk);
  }

  CapturedLog log_{kProductInfoTraceLevel};
  TempFolder folder_;
  std::string path_ = folder_.Path("ProdInfo.cfg");
};

TEST(CipherTest, MatchesThePublishedTeaVectors) {
  EXPECT_EQ(TeaEncipher({0, 0}, {0, 0, 0, 0}), (CipherBlock{0x41EA3A0A, 0x94BAA940}));
  EXPECT_EQ(TeaEncipher({0x01020304, 0x05060708}, kKey), (CipherBlock{0xDEB1C0A2, 0x7E745DB3}));
  EXPECT_EQ(TeaDecipher({0xDEB1C0A2, 0x7E745DB3}, kKey), (CipherBlock{0x01020304, 0x05060708}));
}

// The digits in this file come from a separate implementation of TEA.
TEST_F(ProductInfoTest, StoresEncipheredValuesUnderShortNames) {
  ASSERT_EQ(Write("Acme.App", "Colour", "123456789"), kOk);
  EXPECT_EQ(ReadStream(path_, nullptr, "VERSION"), "PRODINFO_VERSION_1");
  // "00008Acme.App000010" and "00006Colour000010"
  EXPECT_EQ(ReadStream(path_, nullptr, "TOC"), "b93bdf799fda721302eea3b379ae4cd62a9433156d537c96");
  EXPECT_EQ(ReadStream(path_, "0", "TOC"), "501d039182623cbe9dc1f630bc9b500fd27d86b218997078");
  EXPECT_EQ(ReadStream(path_, "0", "0"), "b1a54582bc3ddb46ea2b48b08509c62d");

  ASSERT_EQ(Write("Acme.App", "Colour", "12345678"), kOk);
  EXPECT_EQ(ReadStream(path_, "0", "0"), "b1a54582bc3ddb46");

  EXPECT_THAT(log_.Text(), HasSubstr("CProdInfoTOC::AddName - adding <Colour, 0>"));
  EXPECT_THAT(log_.Text(), Not(HasSubstr("12345678")));
}

TEST_F(ProductInfoTest, KeepsKeysSortedAndNeverHandsOutANumberInUse) {
  const std::string long_name(kMaxProductInfoKeySize, 'n');
  ASSERT_EQ(Write("b", long_name, "1"), kOk);
  ASSERT_EQ(Write("", "x", "2"), kOk);
  ASSERT_EQ(Write("b", "y", "3"), kOk);
  EXPECT_EQ(DecipherFromHex(ReadStream(path_, nullptr, "TOC"), kKey), "0000000001100001b000010");
  EXPECT_EQ(DecipherFromHex(ReadStream(path_, "0", "1"), kKey), "3");

  EXPECT_EQ(Write("b", long_name + 'n', "4"), E_INVALIDARG);
  EXPECT_EQ(Write(long_name + 'n', "z", "4"), E_INVALIDARG);
}

TEST_F(ProductInfoTest, WritesNothingIntoAStoreThatItCannotRead) {
  ASSERT_EQ(Write("a", "name", "value"), kOk);
  const std::string stored = ReadStream(path_, "0", "0");
  for (const std::string& table : {
           std::string("0123456"),
           std::string("01234567"),
           std::string("0123456789abcdeg"),
           EncipherToHex("0000xa000010", kKey),
           EncipherToHex("-0001a000010", kKey),
           EncipherToHex("00099a000010", kKey),
           EncipherToHex("00001a", kKey),
           EncipherToHex("00001a00001x", kKey),
       }) {
    ReplaceRootStream("TOC", table);
    EXPECT_EQ(Write("b", "name", "other"), MakeResult(0x80092002)) << table;
    EXPECT_EQ(ReadStream(path_, nullptr, "TOC"), table);
    EXPECT_EQ(ReadStream(path_, "0", "0"), stored);
  }

  ReplaceRootStream("VERSION", "PRODINFO_VERSION_2");
  EXPECT_EQ(Write("b", "name", "other"), MakeResult(0x80090007));
}

TEST_F(ProductInfoTest, ReplacesAFileThatIsNoStoreButNotOneInUse) {
  folder_.Write("ProdInfo.cfg", std::string(1024, '?'));
  ASSERT_EQ(Write("a", "name", "value"), kOk);

  CProdInfo other(kKey);
  ASSERT_EQ(other.Open(folder_.path()), kOk);
  EXPECT_EQ(Write("a", "name", "other"), platform::kStorageShareViolation);
}

using ParametersTest = UnopenedEngineFixture;

TEST_F(ParametersTest, AreWrittenAndRemoved) {
  ASSERT_EQ(Initialize(), SE_S_ENGINE_CODE_112);
  EXPECT_EQ(StoredParameter("__ConfigurationFolder"), "test");
  EXPECT_EQ(StoredParameter("__ConfigurationPath"), folder_.path());

  EXPECT_EQ(engine_->SetParameter(nullptr, u"Größe", u"groß"), kOk);
  EXPECT_EQ(StoredParameter("Größe"), "groß");
  EXPECT_EQ(engine_->SetParameter(nullptr, u"Größe", nullptr), kOk);
  EXPECT_EQ(StoredParameter("Größe"), std::nullopt);
  EXPECT_EQ(ReadStream(ConfigurationFile("ProdInfo.cfg"), "0", "2"), "no stream");
  EXPECT_EQ(engine_->SetParameter(u"Never.Seen", u"name", nullptr), kOk);
  EXPECT_EQ(engine_->SetParameter(nullptr, nullptr, u"value"), SE_E_NULL_POINTER);

  EXPECT_EQ(engine_->SetParameter(nullptr, u"__THREEWAYSYNCHISTORYPATH", u"history"), kOk);
  EXPECT_EQ(engine_->configuration().GetExtraPath(), "history");
  EXPECT_EQ(StoredParameter("__THREEWAYSYNCHISTORYPATH"), std::nullopt);
}

TEST_F(ParametersTest, UseTheKeyThatWasSetWhenTheSessionBegan) {
  const std::string path = ConfigurationFile("ProdInfo.cfg");
  ASSERT_EQ(Initialize(), SE_S_ENGINE_CODE_112);
  ZRUTSetConfigInt("ZRWIN", "ProdInfoKey0", 7);
  ASSERT_EQ(engine_->SetParameter(nullptr, u"name", u"work"), kOk);
  EXPECT_EQ(ReadStream(path, "0", "2"), "bee5cab51980f4ad");

  ASSERT_EQ(engine_->Shutdown(), kOk);
  ASSERT_EQ(platform::RemoveFile(path), platform::Error::kOk);
  ASSERT_EQ(Initialize(), SE_S_ENGINE_CODE_112);
  ASSERT_EQ(engine_->SetParameter(nullptr, u"name", u"work"), kOk);
  EXPECT_EQ(ReadStream(path, "0", "2"), "54892a5164bf153c");
}

}  // namespace
}  // namespace zrbond::test
