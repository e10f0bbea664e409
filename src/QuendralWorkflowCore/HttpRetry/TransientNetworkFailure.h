#pragma once
// Which transport failures the eBay runner and the AI-provider retry loop try
// again.

#include "QuendralFoundation/Http.h"

namespace quendral {

/// Time-outs, unknown or unreachable hosts, lost connections, DNS failures,
/// being offline and unavailable resources. An unreadable answer and
/// cancellation are never retried.
bool isTransientNetworkFailure(HttpErrorKind kind);

} // namespace quendral
