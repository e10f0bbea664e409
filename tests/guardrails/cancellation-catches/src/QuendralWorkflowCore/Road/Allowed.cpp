#include "QuendralWorkflowCore/Road/Allowed.h"

namespace quendral {

int keepsTheFailureForLater(const Work& work, std::exception_ptr& kept)
{
    try {
        return work();
    } catch (...) {
        kept = std::current_exception();
    }
    return 0;
}

} // namespace quendral
