#pragma once
// Recognises an AI vendor's wording of an exhausted balance or quota, so that
// such a failure stops a run with one plain message instead of being retried.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral {

/// A run-wide failure worded for the seller.
struct RunWorkflowUserFacingFailure {
    std::string operationSummary; ///< one short sentence for status lines
    std::string message;          ///< the full explanation with the remedy
    std::string progressLabel;    ///< a short label for the progress area

    friend bool operator==(const RunWorkflowUserFacingFailure&, const RunWorkflowUserFacingFailure&) = default;
};

namespace LLMProviderFailureCoordinator {

/// True when the text reports an exhausted balance, credit or quota.
bool isInsufficientBalanceMessage(std::string_view message);

/// Judges the message of a requestFailed and the error code and type the
/// provider gave beside it, or the user-facing description of any other error.
bool isInsufficientBalanceError(const std::exception& error);

/// The failure for the first balance message among `errorMessages`; none when
/// no message reports an exhausted balance. The message itself is not quoted.
std::optional<RunWorkflowUserFacingFailure> insufficientBalanceFailure(LLMProvider provider,
                                                                       const std::vector<std::string>& errorMessages);

/// The run-wide failure of an exhausted balance at `provider`, for a run
/// whose rows failed on an error isInsufficientBalanceError recognised.
RunWorkflowUserFacingFailure exhaustedBalanceFailure(LLMProvider provider);

} // namespace LLMProviderFailureCoordinator
} // namespace quendral
