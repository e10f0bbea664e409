#include "QuendralMornex/Shell/ShellRules.h"

namespace quendral {

namespace {

std::string cleaned(std::string_view text) { return std::string(text); }

} // namespace

} // namespace quendral
