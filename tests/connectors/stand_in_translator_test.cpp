// What the library relies on from the stand-in translator before any synchronization.
#include <gmock/gmock.h>

#include "bridge/translator.h"
#include "runtime/errors/result_translation.h"
#include "support/connectors_fixture/open_configuration.h"
#include "support/sample_tables/sample_tables.h"

namespace zrbond::test {
namespace {

using standin::kPhone;

// Missing tables do not stop the start, they just change its code. Tables that appear later must
// land in the block allocated at the start, so that a handle taken early stays valid.
TEST(StandInTranslatorTest, StartsWithoutTablesAndOpensThemLaterInTheSameBlock) {
  const TempFolder folder;
  folder.Write("new.cfg/other", "");
  TranslatorContext context{};
  ASSERT_EQ(StartStandInTranslator(&context, "new", folder), TranslatorCode::kStartedNoTables);
  const platform::GlobalHandle block = context.tables;
  ASSERT_NE(block, nullptr);
  // The status folder is held as two strings that give the path when joined.
  EXPECT_EQ(std::string(context.session->status_folder_start) + context.session->status_folder_end, folder.Path("new"));

  EXPECT_EQ(NumberOf(ZRX_dCloseTable(&context)), 0);
  MakeSampleTables(folder.Path("new.cfg"));
  EXPECT_EQ(NumberOf(ZRX_dOpenTable(&context)), 0);
  EXPECT_TRUE(context.tables == block);
  std::vector<TranslatorSectionEntry> sections;
  ASSERT_EQ(NumberOf(ReadSectionList(&context, kPhone.system_id, &sections)), 0);
  ASSERT_EQ(sections.size(), 4u);
  const TranslatorSectionEntry& contacts = sections[kPhone.sections.addresses];
  EXPECT_THAT((std::vector<int64_t>{contacts.section_id, contacts.section_type, contacts.flags, contacts.kind}),
              testing::ElementsAre(2, kSectionTypeAddresses, kTranslatorSectionEnabled, kTranslatorSectionFileBased));
  EXPECT_EQ(NumberOf(ZRX_dShutDown(&context)), 0);
}

TEST(StandInTranslatorTest, DoesNotStartOnDamagedTables) {
  const TempFolder folder;
  folder.Write("new.cfg/Tables.ztb", "damaged");
  TranslatorContext context{};
  // Damaged tables, unlike missing ones, make the start fail. Opening then answers that nothing
  // was started, while shutting down still answers 0.
  EXPECT_EQ(ResultFromEngineCode(StartStandInTranslator(&context, "new", folder)), SE_E_FILE_ACCESS);
  EXPECT_EQ(ZRX_dOpenTable(&context), TranslatorCode::kNotStarted);
  EXPECT_EQ(NumberOf(ZRX_dShutDown(&context)), 0);
}

TEST(StandInTranslatorTest, EachContextHasItsOwnValues) {
  OpenConfiguration first;
  OpenConfiguration second;
  ASSERT_EQ(NumberOf(ZRX_dSetValue(&first.context(), ZRXV_TRANSLATOR_FLAGS, 0x1000)), 0);

  // Neither context holds 9, so a read that wrote nothing would show.
  uint32_t value = 9;
  EXPECT_EQ(NumberOf(ZRX_dGetValue(&second.context(), ZRXV_TRANSLATOR_FLAGS, &value)), 0);
  EXPECT_EQ(value, 0u);
  // The second context goes first, to prove that its shutdown leaves the first one's value alone.
  second.Shutdown();
  EXPECT_EQ(NumberOf(ZRX_dGetValue(&first.context(), ZRXV_TRANSLATOR_FLAGS, &value)), 0);
  EXPECT_EQ(value, 0x1000u);
}

TEST(StandInTranslatorTest, ClearsTheOneWayFlagWhenItsSessionEnds) {
  OpenConfiguration configuration;
  TranslatorContext* context = &configuration.context();
  // 0x201001 is 0x200000 + 0x1000 + 0x1. Ending the session takes away 0x1000, the one-way flag,
  // and must keep the other two, which leaves 0x200001.
  ASSERT_EQ(NumberOf(ZRX_dSetValue(context, ZRXV_TRANSLATOR_FLAGS, 0x201001)), 0);
  ASSERT_EQ(NumberOf(ZRX_dBeginSession(context, 0)), 0);
  ASSERT_EQ(NumberOf(ZRX_dEndSession(context)), 0);
  uint32_t value = 0;
  EXPECT_EQ(NumberOf(ZRX_dGetValue(context, ZRXV_TRANSLATOR_FLAGS, &value)), 0);
  EXPECT_EQ(value, 0x200001u);
}

}  // namespace
}  // namespace zrbond::test
