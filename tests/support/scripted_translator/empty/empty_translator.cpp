// A module that loads, but has none of the translator's entry points.
#include "zrbond/base.h"

ZRBOND_EXPORT void NotATranslator() {}
