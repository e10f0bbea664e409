#include "QuendralFoundation/CancellationFallback.h"

namespace quendral {

void rethrowIfCancelled()
{
    try {
        throw;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
    }
}

} // namespace quendral
