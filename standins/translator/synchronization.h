// One run of the stand-in translator over the section pair that the engine selected: read both stores and the last
// history, plan, ask the host, then store the records, the history and the run.
#pragma once

#include "translator/translator.h"

namespace zrbond::standin {

// The answer of ZRX_dTranslateEx.
TranslatorCode SynchronizePair(Translator& translator);

}  // namespace zrbond::standin
