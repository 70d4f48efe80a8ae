// The user filter of a run: the compiled postfix list that the engine hands over as value 34, applied to each pair of
// records while value 20 has kTranslatorFlagUserFilter.
#pragma once

#include "translator/pair_layout.h"
#include "translator/pair_plan.h"
#include "translator/translator.h"

namespace zrbond::standin {

// Leaves each pair whose partner record the filter does not let through as the last run left it, on both sides, and
// drops its conflict. The filter's fields are the partner's, named in brackets in the items' texts.
void ApplyUserFilter(const Translator& translator, const PairLayout& layout, PairPlan& plan);

}  // namespace zrbond::standin
