#pragma once
// A model that answered with nothing is asked exactly once more; the usage of
// both requests is reported with the result.

#include <functional>
#include <string>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"

namespace quendral::LLMEmptyResponseRetryCoordinator {

using Request = std::function<LLMOperationResult<std::string>()>;

/// The first usable result. An empty answer (LLMEmptyResponseError or the
/// shared error's emptyResponse) leads to one `retryRequest`; two empty
/// answers throw LLMEmptyResponseError with an attempt count of 2. Every other
/// failure passes through unchanged.
LLMOperationResult<std::string> perform(const Request& initialRequest, const Request& retryRequest);

} // namespace quendral::LLMEmptyResponseRetryCoordinator
