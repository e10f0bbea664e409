#include "QuendralWorkflowCore/Saving/Allowed.h"

namespace quendral {

void logsTheWholeError(RunLog& log)
{
    try {
        save();
    } catch (const std::exception& error) {
        log.line("Error: " + std::string(error.what()));
    }
}

} // namespace quendral
