#include "QuendralCore/CoreRules.h"

namespace quendral {

namespace {

// The same name in another layer: never in one unity batch with the domain.
std::string cleaned(std::string_view text) { return std::string(text); }

} // namespace

} // namespace quendral
