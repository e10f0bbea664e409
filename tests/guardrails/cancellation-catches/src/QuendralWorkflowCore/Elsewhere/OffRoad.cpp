#include "QuendralWorkflowCore/Elsewhere/OffRoad.h"

namespace quendral {

int fallsBackOffTheRoad(const Work& work)
{
    try {
        return work();
    } catch (...) {
        return 0;
    }
}

int rethrowsByHand(const Work& work)
{
    try {
        return work();
    } catch (const CancellationError&) {
        // Written out by hand.
        throw;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace quendral
