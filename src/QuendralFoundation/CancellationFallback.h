#pragma once
// The one rule for a fallback that meets a cancellation: it lets it through.

#include "QuendralFoundation/Cancellation.h"

namespace quendral {

/// The first statement of a fallback's handler (`catch (...)` or
/// `catch (const std::exception&)`): rethrows the exception being handled when
/// it is a CancellationError, so that a Stop or a quit ends the work instead
/// of being taken for a failure to fall back from. Anything else returns, and
/// the handler goes on to its fallback.
void rethrowIfCancelled();

} // namespace quendral
