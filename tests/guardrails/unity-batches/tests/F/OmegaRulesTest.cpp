#include "OmegaRules.h"

namespace {

using namespace OmegaRules;

int omegaValue() { return omega(); }

} // namespace
