// Runs every measure, then prints one line for each ratio, "NAME RATIO LIMIT", and fails when a ratio is over its
// limit. Both sides of a ratio are medians of the same run, so that the machine's speed cancels out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zrbond::bench {
namespace {

struct Ratio {
  std::string_view name;
  std::string_view measured;  // the side that is divided
  std::string_view baseline;
  double limit;
};

// What the library does, against the least that the same work takes; or a large input, against one a tenth as large.
constexpr Ratio kRatios[] = {
    {"record_read", "record_read/RecordFileRead", "record_read/bare", 2.5},
    {"history_read", "history_read/DataFile::ReadRecord", "history_read/bare", 1.5},
    {"results_list", "results_list/GetRecordList", "results_list/bare", 10},
    {"results_growth", "results_growth/50000", "results_growth/5000", 15},
    {"conflicts_growth", "conflicts_growth/20000", "conflicts_growth/2000", 15},
    {"summary_item_growth", "summary_item_growth/100", "summary_item_growth/10", 15},
    {"status_load_growth", "status_load_growth/200", "status_load_growth/20", 15},
    {"recipients_growth", "recipients_growth/10000", "recipients_growth/1000", 15},
    {"file_map_growth", "file_map_growth/10000", "file_map_growth/1000", 15},
    {"table_text_growth", "table_text_growth/900", "table_text_growth/90", 15},
    {"compound_write_growth", "compound_write_growth/10000", "compound_write_growth/1000", 15},
    {"compound_open_growth", "compound_open_growth/10000", "compound_open_growth/1000", 15},
    {"parameters_growth", "parameters_growth/1000", "parameters_growth/100", 15},
    {"file_map_add_growth", "file_map_add_growth/20000", "file_map_add_growth/2000", 15},
    {"file_map_add_at_growth", "file_map_add_at_growth/20000", "file_map_add_at_growth/2000", 15},
    {"file_map_entries_growth", "file_map_entries_growth/20000", "file_map_entries_growth/2000", 15},
    {"field_definitions_growth", "field_definitions_growth/30000", "field_definitions_growth/3000", 15},
    {"tables_update_growth", "tables_update_growth/200", "tables_update_growth/20", 15},
    {"tables_update_again_growth", "tables_update_again_growth/200", "tables_update_again_growth/20", 15},
    {"free_map_id_growth", "free_map_id_growth/30000", "free_map_id_growth/3000", 15},
    {"delete_system_growth", "delete_system_growth/30000", "delete_system_growth/3000", 15},
    {"folder_map_save_growth", "folder_map_save_growth/10000", "folder_map_save_growth/1000", 15},
    {"folder_lookup_growth", "folder_lookup_growth/5000", "folder_lookup_growth/500", 15},
    {"counted_array_growth", "counted_array_growth/50000", "counted_array_growth/5000", 15},
    {"recipient_run_growth", "recipient_run_growth/5000", "recipient_run_growth/500", 15},
    {"recipients_add_growth", "recipients_add_growth/5000", "recipients_add_growth/500", 15},
    {"record_fields_growth", "record_fields_growth/1800", "record_fields_growth/180", 15},
    {"filter_items_growth", "filter_items_growth/100000", "filter_items_growth/10000", 15},
    {"expression_text_growth", "expression_text_growth/20000", "expression_text_growth/2000", 15},
    {"filter_conditions_growth", "filter_conditions_growth/10000", "filter_conditions_growth/1000", 15},
};

// Shows what the console shows, without colours since the output is mostly read from logs, and keeps the median of
// each measure in seconds: that of its repetitions, or its one run when it is not repeated.
class MedianReporter final : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) failed_ = true;
      const bool is_median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool is_only_run = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!is_median && !is_only_run) continue;
      medians_[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  const std::map<std::string, double, std::less<>>& medians() const { return medians_; }
  bool failed() const { return failed_; }

 private:
  std::map<std::string, double, std::less<>> medians_;
  bool failed_ = false;
};

// A ratio whose sides were not run (a filter left them out) is left out too.
bool PrintRatios(const MedianReporter& reporter) {
  bool all_hold = true;
  for (const Ratio& ratio : kRatios) {
    const auto measured = reporter.medians().find(ratio.measured);
    const auto baseline = reporter.medians().find(ratio.baseline);
    if (measured == reporter.medians().end() || baseline == reporter.medians().end()) continue;
    const double value = measured->second / baseline->second;
    std::printf("%.*s %.2f %g\n", static_cast<int>(ratio.name.size()), ratio.name.data(), value, ratio.limit);
    if (!(value <= ratio.limit)) all_hold = false;
  }
  return all_hold;
}

}  // namespace
}  // namespace zrbond::bench

int main(int argc, char** argv) {
  // Enough repetitions for the medians to settle, few enough that the largest measures end within a minute or so.
  // Options given on the command line come later, and so win.
  std::vector<char*> arguments = {argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=7", "--benchmark_report_aggregates_only=true",
                            "--benchmark_min_time=0.1"};
  for (std::string& option : defaults) arguments.push_back(option.data());
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
  zrbond::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  const bool held = zrbond::bench::PrintRatios(reporter);
  return held && !reporter.failed() ? 0 : 1;
}
