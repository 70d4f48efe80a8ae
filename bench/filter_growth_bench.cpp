// Compiling and building filters ten times the size should take about ten times as long: the compiled item list
// appended to and indexed, the expression text joined token by token, and conditions added to one filter.
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "filters/compiled_filter.h"
#include "filters/filter.h"
#include "platform/bytes.h"
#include "tables/table_records.h"

namespace zrbond::bench {
namespace {

constexpr int32_t kCompanyCode = 100;
constexpr uint32_t kEquals = 3;

// The items are made and deleted outside the measure: each is a few hundred bytes, so that at this size making them
// would measure the memory rather than the list. The list of the run before is deleted only once the new items stand,
// so that the new nodes take memory that the process already has, as they would in a long-running process.
void AppendAndIndexItems(benchmark::State& state, int count) {
  std::unique_ptr<FilterItemList> previous;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<FilterItemPtr> items;
    for (int i = 0; i < count; ++i) items.push_back(CreateCompiledFilterItem(kKindText, "[Company]"));
    previous.reset();
    auto list = std::make_unique<FilterItemList>();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      if (list->AppendItem(std::move(items[i])) != i) return Fail(state, "an item was not appended");
    }
    for (int i = 0; i < count; ++i) {
      if (!list->GetAt(i)) return Fail(state, "an item is missing");
    }
    state.PauseTiming();
    previous = std::move(list);
    items.clear();
    state.ResumeTiming();
  }
}

void JoinExpressionText(benchmark::State& state, int count) {
  for (auto _ : state) {
    CompiledUserFilter compiled;
    for (int i = 0; i < count; ++i) compiled.AppendExpressionText(i % 2 ? "AND" : "[Company] EQ 'Acme'");
    if (compiled.expression_text.view().size() < static_cast<size_t>(count) * 3) return Fail(state, "text is missing");
  }
}

SharedFieldRecords CompanyField() {
  FieldRecord field{.ItemNo = kGroupHeadItem, .map_link = kNoMapLink, .Type = 'A', .MapCode = kCompanyCode};
  SetFixedText(field.Name, "Company");
  SetFixedText(field.Label, "Company");
  return std::make_shared<const std::vector<FieldRecord>>(1, field);
}

void AddConditions(benchmark::State& state, int count) {
  const SharedFieldRecords fields = CompanyField();
  const auto texts = std::make_shared<const CResourcer>("/nonexistent folder", 1033);  // the English texts
  std::vector<std::u16string> values;
  for (int i = 0; i < count; ++i) {
    const std::string value = "Acme " + std::to_string(i);
    values.emplace_back(value.begin(), value.end());
  }
  for (auto _ : state) {
    CFilterImpl filter(texts, fields);
    for (const std::u16string& value : values) {
      IFilterCondition* condition = nullptr;
      const Char* text = value.c_str();
      const bool added = Succeeded(filter.CreateConditionByMapCode(kCompanyCode, &condition)) &&
                         Succeeded(condition->SetOperator(kEquals)) && Succeeded(condition->SetValues(1, &text)) &&
                         Succeeded(filter.AddCondition(condition));
      if (condition) condition->Release();
      if (!added) return Fail(state, "a condition was not added");
    }
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int count : {10000, 100000}) {
    RegisterSide("filter_items_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { AppendAndIndexItems(state, count); });
  }
  for (const int count : {2000, 20000}) {
    RegisterSide("expression_text_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { JoinExpressionText(state, count); });
  }
  for (const int count : {1000, 10000}) {
    RegisterSide("filter_conditions_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { AddConditions(state, count); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
