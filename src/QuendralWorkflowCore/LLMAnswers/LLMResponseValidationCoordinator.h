#pragma once
// An answer that fails the caller's check is asked once more, with the reason
// for the rejection; a second rejection fails with that reason.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"

namespace quendral::LLMResponseValidationCoordinator {

/// The problem found in an answer, or none when it is acceptable.
using Validator = std::function<std::optional<std::string>(const std::string& answer)>;
using InitialRequest = std::function<LLMOperationResult<std::string>()>;
/// Takes the rejected answer and the correction text.
using RetryRequest =
    std::function<LLMOperationResult<std::string>(const std::string& previousAnswer, const std::string& correction)>;

/// The opening of every correction sent with a re-ask.
inline constexpr std::string_view correctionPrefix = "Your previous response was invalid: ";

/// The accepted result; its usage sums both requests after a re-ask. Throws the
/// shared error's invalidResponse with the problem when the answer is rejected
/// and there is no retry instruction, or when the re-ask is rejected too.
LLMOperationResult<std::string> requestValidatedResponse(const std::optional<Validator>& validationError,
                                                         const std::optional<std::string>& retryInstruction,
                                                         const InitialRequest& performInitialRequest,
                                                         const RetryRequest& performRetryRequest);

} // namespace quendral::LLMResponseValidationCoordinator
