// Records and their recipient fields of ten times the size should take about ten times as long: a recipient text that
// is one run of words and blanks, a list built one recipient at a time through its view, and a record whose every
// field is set and found by its Label and item, and by its Name.
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/bytes.h"
#include "records/recipients/recipient_list.h"
#include "records/recipients/recipients_view.h"
#include "records/record.h"

namespace zrbond::bench {
namespace {

// The words are joined by blanks alone, with no comma, so the whole text must parse as exactly one
// recipient. `size` is a length in characters, not a count of recipients, and the text ends with
// the first word that reaches it.
void ParseRunOfWords(benchmark::State& state, size_t size) {
  TextMaker words(5);
  std::string text;
  while (text.size() < size) text.append(text.empty() ? "" : " ").append(words.Word());
  for (auto _ : state) {
    CRecipList list;
    if (Failed(list.Parse(text)) || list.items().size() != 1) return Fail(state, "the run was not one recipient");
    benchmark::DoNotOptimize(list.items().data());
  }
}

// The names and addresses are built before the timed loop. One field serves all iterations, while
// each iteration makes its own view on it.
void AddRecipients(benchmark::State& state, int count) {
  LegacyFieldDefinition definition{.ItemNo = 1, .Type = 'A'};
  SetFixedText(definition.Label, "To");
  SetFixedText(definition.Name, "To");
  const auto field = MakeRef<CRecordFieldImpl>(definition);
  std::vector<std::u16string> names;
  std::vector<std::u16string> addresses;
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    names.emplace_back(u"Ann Lee " + std::u16string(number.begin(), number.end()));
    addresses.emplace_back(u"ann" + std::u16string(number.begin(), number.end()) + u"@example.org");
  }
  for (auto _ : state) {
    // Empties what the last iteration left in the field; otherwise the list would grow from one
    // iteration to the next.
    if (Failed(field->SetText(u""))) return Fail(state, "the field took no text");
    {
      const auto view = MakeRef<CRecipientsImpl>(*field);
      for (int i = 0; i < count; ++i) {
        int32_t index = -1;
        // Stays null when AddNew hands out nothing, so that the release below can test it. That
        // release comes before the check of `added`, so a failed name or address gives the
        // reference back too.
        IRecipient* recipient = nullptr;
        const bool added = Succeeded(view->AddNew(&index, &recipient)) &&
                           Succeeded(recipient->SetName(names[i].c_str())) &&
                           Succeeded(recipient->AddAddress(addresses[i].c_str(), kAddressTypeSmtp));
        if (recipient) recipient->Release();
        if (!added) return Fail(state, "a recipient was not added");
      }
    }
    if (!field->text() || field->text()->size() < static_cast<size_t>(count) * 30) {
      return Fail(state, "the list was not written");
    }
  }
}

// Three lookups are made for each field. If each one walked all the fields, ten times the fields
// would cost about a hundred times as much, far over the limit of 15.
void SetAndFindFields(benchmark::State& state, int count) {
  std::vector<FieldDefinition> definitions(static_cast<size_t>(count));
  std::vector<std::string> labels;
  std::vector<std::u16string> wide_labels;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // Three fields in a row share a Label and differ in ItemNo, so only the pair is unique: field
    // 7 is "Label 2" with item 2, and its Name is "Name 7".
    labels.push_back("Label " + std::to_string(i / 3));
    wide_labels.emplace_back(labels.back().begin(), labels.back().end());
    names.push_back("Name " + std::to_string(i));
    definitions[i].ItemNo = static_cast<int16_t>(1 + i % 3);
    definitions[i].Type = 'A';
    SetFixedText(definitions[i].Label, labels[i]);
    SetFixedText(definitions[i].Name, names[i]);
  }
  const FieldLayout layout = MakeFieldLayout(definitions);
  for (auto _ : state) {
    // The layout is shared, but each iteration fills a new record. For each `i` the Label with its
    // item and the Name come from one definition, so the second value is set on the same field as
    // the first.
    const auto record = MakeRef<CRecordImpl>(layout);
    for (int i = 0; i < count; ++i) {
      const int32_t item = definitions[i].ItemNo;
      IPrivRecordField* field = nullptr;
      const bool done =
          Succeeded(record->SetFieldValueByLabelAndItemNo(labels[i].c_str(), item, u"value", 1, kKeepAttribsEx)) &&
          Succeeded(record->SetNamedFieldValue(names[i].c_str(), u"other", 2)) &&
          Succeeded(record->FindFieldByLabelAndItemNo(wide_labels[i].c_str(), item, &field));
      if (field) field->Release();
      if (!done) return Fail(state, "a field was not found");
    }
  }
}

// The initializer runs before main, which is what registers the measures. The names must match
// those in kRatios letter for letter, as a ratio with a side that isn't found is skipped without
// failing the run.
[[maybe_unused]] const bool kRegistered = [] {
  for (const int size : {500, 5000}) {
    RegisterSide("recipient_run_growth/" + std::to_string(size),
                 [size](benchmark::State& state) { ParseRunOfWords(state, static_cast<size_t>(size)); });
  }
  for (const int count : {500, 5000}) {
    RegisterSide("recipients_add_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { AddRecipients(state, count); });
  }
  for (const int count : {180, 1800}) {
    RegisterSide("record_fields_growth/" + std::to_string(count),
                 [count](benchmark::State& state) { SetAndFindFields(state, count); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
