#include "runtime/errors/result_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "peers/translator_context.h"
#include "platform/error.h"
#include "runtime/errors/error_numbers.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

// A family of failure numbers passes neither for a Result nor for another family, so RETURN_IF_FAILED refuses it and
// RETURN_IF_ERROR cannot hand it to a caller that answers with something else; only this translation joins them.
static_assert(!std::is_convertible_v<RuntimeError, Result> && !std::is_convertible_v<TranslatorCode, Result>);
static_assert(!std::is_convertible_v<RuntimeError, TranslatorCode> &&
              !std::is_convertible_v<TranslatorCode, RuntimeError>);
static_assert(!std::is_convertible_v<int32_t, RuntimeError> && !std::is_convertible_v<int32_t, TranslatorCode>);
static_assert(!std::is_convertible_v<ProfileError, Result> && !std::is_convertible_v<int32_t, ProfileError>);

struct Case {
  int32_t code;
  uint32_t result;
};

TEST(ResultCodes, EachNameLeadsToItsOwnCode) {
  for (const detail::NamedResult& named : detail::kNamedResults) {
    const std::string name = named.name;
    EXPECT_EQ(ResultName(named.code), name) << "two names for one code";
    EXPECT_EQ(Succeeded(named.code), name == "OK" || name.starts_with("SE_S_")) << name;
    if (name.find("_CODE_15") != std::string::npos) {
      EXPECT_EQ(named.code, FailureFromNumber(std::stoi(name.substr(name.rfind('_') + 1)))) << name;
    }
  }
}

// A host gets these codes, each of which must have a name that it can show; a code with two names gets the one that
// says what it means.
TEST(ResultCodes, EveryCodeThatAHostGetsHasAName) {
  constexpr std::pair<uint32_t, const char*> kCases[] = {
      {0x80043B1D, "SE_E_NULL_POINTER"},
      {0x00043BCE, "SE_S_NEW_CONFIGURATION"},
      {0x80043BCE, "SE_E_NO_TABLES"},
      {0x80043BD3, "SE_E_UNKNOWN_CONNECTOR"},
      {0x80043B19, "SE_E_MUTEX_FAILED"},
      {0x80043BE0, "SE_E_FILTER_NAME_TOO_LONG"},
      {0x80040026, "SE_E_TRANSLATOR_BUSY"},
      {0x80040027, "SE_E_TRANSLATOR_NO_RUN"},
      {0x80040006, "SE_E_TABLES_IO_FAILED"},
      {0x80041B5C, "SE_E_RUNTIME_OUT_OF_MEMORY"},
      {0x80030005, "STG_E_ACCESSDENIED"},
      {0x80030070, "STG_E_MEDIUMFULL"},
      {0x80030109, "STG_E_DOCFILECORRUPT"},
      {0x8003ABCD, "storage error"},
      {0x82BC11E9, "connector error"},
      {0x80070070, "Windows error"},
      {0x80040068, "error number of a lower layer"},
      {0x8004FD95, "error number of a lower layer"},  // a data file's -619, by the general rule
      {0xFFFFFD95, "error number of a lower layer"},  // the same, passed on as it is
      {0x80043A99, ""},                               // a number of the library's own that no code has
      {0x00000001, ""},
  };
  for (const auto& [code, name] : kCases) EXPECT_STREQ(ResultName(MakeResult(code)), name) << std::hex << code;
  static_assert(SE_E_UNKNOWN_CONNECTOR == SE_E_CODE_15315 && SE_S_NEW_CONFIGURATION == SE_S_ENGINE_CODE_112);
}

TEST(ResultTranslation, LegacyNumbersKeepTheirLow16Bits) {
  constexpr Case kCases[] = {{0, 0}, {15041, 0x80043AC1}, {7004, 0x80041B5C}, {0x12345, 0x80042345}, {-1, 0x8004FFFF}};
  for (const auto [number, result] : kCases) EXPECT_EQ(ResultFromLegacy(number), MakeResult(result)) << number;
}

// The profile store's numbers reach a host inside results, so each keeps its value; the folder lock's pass through it.
TEST(ResultTranslation, ProfileErrorsKeepTheirNumbers) {
  constexpr std::pair<ProfileError, uint32_t> kCases[] = {
      {kProfileOk, 0},
      {kProfileRefused, 0x8004FFFF},
      {kProfileNoConfiguration, 0x80043AA2},
      {kProfileNoPath, 0x80043AB0},
      {kProfileStreamNotFound, 0x80043AB9},
      {kProfileStorageFailed, 0x80043ABA},
      {kProfileLockTimedOut, 0x80043AC1},
      {kProfileLockFailed, 0x80043B19},
  };
  for (const auto& [error, result] : kCases) EXPECT_EQ(ResultFromProfileError(error), MakeResult(result)) << result;

  EXPECT_EQ(ProfileErrorFromLock(kMutexOk), kProfileOk);
  EXPECT_EQ(ProfileErrorFromLock(kMutexTimedOut), kProfileLockTimedOut);
  EXPECT_EQ(ProfileErrorFromLock(kMutexFailed), kProfileLockFailed);
  EXPECT_EQ(ProfileErrorFromStorage(MakeResult(0x80030070)), kProfileStorageFailed);
  EXPECT_EQ(ProfileErrorFromStorage(MakeResult(1)), kProfileOk) << "a success with information";
}

// A failed renaming or registry key, and the connector host's refusal, reach a host with their own numbers: the tables
// update and the compaction hand them up as table errors, unchanged.
TEST(ResultTranslation, TableErrorsFromOutsideKeepTheirNumbers) {
  constexpr std::pair<platform::Error, uint32_t> kSystem[] = {
      {platform::Error::kOk, 0},
      {platform::Error::kFileNotFound, 0x80040002},
      {platform::Error::kAccessDenied, 0x80040005},
      {platform::Error::kSharingViolation, 0x80040020},
  };
  for (const auto& [error, result] : kSystem) {
    EXPECT_EQ(ResultFromTableError(TableErrorFromPlatform(error)), MakeResult(result)) << result;
  }
  constexpr Case kHost[] = {{0, 0}, {4151, 0x80041037}, {-1, 0x8004FFFF}};
  for (const auto [answer, result] : kHost) {
    EXPECT_EQ(ResultFromTableError(TableErrorFromConnectorHost(answer)), MakeResult(result)) << answer;
  }
}

TEST(ResultTranslation, EngineCodesFollowTheTable) {
  constexpr Case kCases[] = {{0, 0},           {52, 0},          {7, 0x80043AB0},  {12, 0x80043AB0}, {30, 0x80043AB0},
                             {8, 0x80043A9C},  {10, 0x80043AAD}, {11, 0x80043AA0}, {13, 0x80043AB3}, {28, 0x80043AB3},
                             {15, 0x80043ADD}, {37, 0x80043ADD}, {18, 0x80043AB2}, {19, 0x80043AAA}, {20, 0x80043AAA},
                             {25, 0x80043AA9}, {29, 0x80043AB4}, {46, 0x80043AB9}, {48, 0x80043AB1}, {49, 0x80043AA3},
                             {50, 0x80043AA4}, {53, 0x80043ACB}, {66, 0x80043AC1}, {74, 0x80043AC9}, {96, 0x80043C21},
                             {97, 0x80043C20}, {112, 15310},     {1, 1},           {113, 113},       {-1, 0xFFFFFFFF}};
  for (const auto [code, result] : kCases)
    EXPECT_EQ(TranslateEngineResult(TranslatorCode{code}), MakeResult(result)) << code;
}

TEST(ResultTranslation, EveryEngineCodeButZeroBecomesAFailure) {
  constexpr Case kCases[] = {{0, 0}, {52, 0x80040000}, {112, 0x80043BCE}, {25, 0x80043AA9}, {90, 0x8004005A}};
  for (const auto [code, result] : kCases)
    EXPECT_EQ(ResultFromEngineCode(TranslatorCode{code}), MakeResult(result)) << code;
}

TEST(ResultTranslation, ListedConnectorCodesIgnoreTheFallback) {
  constexpr Case kCases[] = {{4017, 0x80043AA9}, {4073, 0x80043AF7}, {4151, 0x80043ADE}, {4153, 0x80043C0D},
                             {4237, 0x80043BEC}, {4244, 0x80043B26}, {4247, 0x80043C0B}, {4253, 0x80043BED},
                             {4254, 0x80043BEE}, {4255, 0x80043BEF}, {4259, 0x80043C09}, {4260, 0x00043C0C},
                             {4261, 0x80043B28}, {4262, 0x00043C16}, {4264, 0x80043C18}, {4265, 0x80043C19},
                             {4266, 0x80043B18}, {4267, 0x80043C1B}, {4584, 0x80043C1C}};
  for (const auto [code, result] : kCases) {
    EXPECT_EQ(TranslateConnectorResult(code, nullptr, E_FAIL), MakeResult(result)) << code;
  }
}

TEST(ResultTranslation, OtherConnectorCodesGiveTheFallbackOrTheirOwnFacility) {
  constexpr Case kCases[] = {{4016, 0x82BC0FB0}, {4100, 0x82BC1004}, {4263, 0x82BC10A7}, {4585, 0x82BC11E9}};
  for (const auto [code, result] : kCases) {
    EXPECT_EQ(TranslateConnectorResult(code, nullptr, 0), MakeResult(result)) << code;
    EXPECT_EQ(TranslateConnectorResult(code, nullptr, E_FAIL), E_FAIL) << code;
  }
}

TEST(ResultTranslation, AReportedErrorGivesWhatTheConnectorReported) {
  TranslatorSessionBlock session{};
  TranslatorContext context{};
  EXPECT_EQ(TranslateConnectorResult(4238, &context, E_FAIL), SE_E_CONNECTOR_ERROR_REPORTED) << "no session block";

  context.session = &session;
  constexpr std::pair<uint32_t, uint32_t> kCases[] = {{0x8004108E, 0x80043C0A}, {0x80043B26, 0x80043B26}, {0, 0}};
  for (const auto& [reported, result] : kCases) {
    session.reported_result = MakeResult(reported);
    EXPECT_EQ(TranslateConnectorResult(4238, &context, E_FAIL), MakeResult(result));
  }
}

}  // namespace
}  // namespace zrbond
