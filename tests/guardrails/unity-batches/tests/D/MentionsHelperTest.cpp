#include "Other.h"

namespace {

// Defines and calls no alphaHelper of its own.
const char* mentionsName = "alphaHelper";
const char* mentionsRaw = R"x(alphaHelper() ")x";
/* alphaHelper() */
int mentionsQualified(Other::Box box) { return Other::alphaHelper() + box.alphaHelper; }

} // namespace
