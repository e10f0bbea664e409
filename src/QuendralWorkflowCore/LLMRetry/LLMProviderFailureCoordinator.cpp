#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"

#include <array>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::LLMProviderFailureCoordinator {

namespace {

constexpr std::array<std::string_view, 12> balancePhrases = {
    "credit balance is too low",  "credit balance is insufficient",
    "insufficient balance",       "balance is insufficient",
    "account balance is too low", "account balance is insufficient",
    "not enough credits",         "insufficient credits",
    "billing hard limit",         "billing_hard_limit",
    "insufficient_quota",         "exceeded_current_quota_error",
};

// A vendor that words it differently still names the topic and asks for money.
constexpr std::array<std::string_view, 3> topicWords = {"billing", "credit", "balance"};
constexpr std::array<std::string_view, 4> actionPhrases = {
    "payment required",
    "purchase credits",
    "add credits",
    "upgrade your plan",
};

template <std::size_t N>
bool containsAny(const std::string& haystack, const std::array<std::string_view, N>& needles)
{
    for (std::string_view needle : needles) {
        if (haystack.find(needle) != std::string::npos) return true;
    }
    return false;
}

} // namespace

bool isInsufficientBalanceMessage(std::string_view message)
{
    const std::string normalized = text::lowercased(text::trimmed(message));
    if (normalized.empty()) return false;
    if (containsAny(normalized, balancePhrases)) return true;
    return containsAny(normalized, topicWords) && containsAny(normalized, actionPhrases);
}

bool isInsufficientBalanceError(const std::exception& error)
{
    if (const auto* shared = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
        shared && shared->kind() == OpenAIItemIdentifierError::Kind::requestFailed) {
        return isInsufficientBalanceMessage(shared->message());
    }
    return isInsufficientBalanceMessage(error.what());
}

std::optional<RunWorkflowUserFacingFailure> insufficientBalanceFailure(LLMProvider provider,
                                                                       const std::vector<std::string>& errorMessages)
{
    bool found = false;
    for (const std::string& message : errorMessages) {
        if (isInsufficientBalanceMessage(message)) {
            found = true;
            break;
        }
    }
    if (!found) return std::nullopt;

    const std::string vendor(apiProviderName(provider));
    return RunWorkflowUserFacingFailure{
        vendor + " API balance is empty.",
        vendor + " API balance is empty. Add credits to your " + vendor + " account " +
            "or choose another AI provider in this run's setup, then rerun the failed groups. " +
            "Any groups completed before the balance ran out were kept.",
        "Add credits or switch provider",
    };
}

} // namespace quendral::LLMProviderFailureCoordinator
