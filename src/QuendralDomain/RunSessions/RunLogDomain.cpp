#include "QuendralDomain/RunSessions/RunLogDomain.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

std::string_view displayName(RunLogDetailLevel level)
{
    switch (level) {
    case RunLogDetailLevel::summary: return "Summary";
    case RunLogDetailLevel::debug: return "Debug";
    }
    return {};
}

QUENDRAL_JSON_ENUM(RunLogDetailLevel, runLogDetailLevelTable)

} // namespace quendral
