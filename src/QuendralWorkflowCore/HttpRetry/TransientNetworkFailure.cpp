#include "QuendralWorkflowCore/HttpRetry/TransientNetworkFailure.h"

namespace quendral {

bool isTransientNetworkFailure(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::timedOut:
    case HttpErrorKind::cannotFindHost:
    case HttpErrorKind::cannotConnectToHost:
    case HttpErrorKind::networkConnectionLost:
    case HttpErrorKind::dnsLookupFailed:
    case HttpErrorKind::notConnectedToInternet:
    case HttpErrorKind::resourceUnavailable: return true;
    case HttpErrorKind::badServerResponse:
    case HttpErrorKind::secureConnectionFailed:
    case HttpErrorKind::cancelled:
    case HttpErrorKind::other: return false;
    }
    return false;
}

} // namespace quendral
