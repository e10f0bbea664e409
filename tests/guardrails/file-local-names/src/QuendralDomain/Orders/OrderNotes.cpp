#include "QuendralDomain/Orders/OrderNotes.h"

namespace quendral {

namespace {

bool cleaned(char c) { return c != ' '; }

} // namespace

// Not file-local: a function of the feature's own namespace.
std::string listingTitle(int code) { return std::to_string(code); }

} // namespace quendral
