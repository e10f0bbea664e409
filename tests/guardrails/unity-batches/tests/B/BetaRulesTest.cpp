#include "BetaRules.h"

namespace {

using namespace fixture::BetaRules;

int betaValue()
{
    Dependencies dependencies;
    return measure();
}

} // namespace
