#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"

#include <array>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::LLMProviderFailureCoordinator {

namespace {

constexpr std::array<std::string_view, 13> balancePhrases = {
    "credit balance is too low",
    "credit balance is insufficient",
    "insufficient balance",
    "balance is insufficient",
    "account balance is too low",
    "account balance is insufficient",
    "not enough credits",
    "insufficient credits",
    "billing hard limit",
    "billing_hard_limit",
    "insufficient_quota",
    "exceeded_current_quota_error",
    // Gemini's prepaid balance: its status (RESOURCE_EXHAUSTED) is the one
    // of a passing rate limit too, so only the wording tells them apart.
    "credits are depleted",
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
        // OpenAI words an empty balance like a quota ("You exceeded your
        // current quota") and names it only in its code and type.
        const AIProviderErrorKind& provided = shared->providerError();
        return isInsufficientBalanceMessage(shared->message()) || isInsufficientBalanceMessage(provided.code) ||
               isInsufficientBalanceMessage(provided.type);
    }
    return isInsufficientBalanceMessage(error.what());
}

std::optional<RunWorkflowUserFacingFailure> insufficientBalanceFailure(LLMProvider provider,
                                                                       const std::vector<std::string>& errorMessages)
{
    for (const std::string& message : errorMessages) {
        if (isInsufficientBalanceMessage(message)) return exhaustedBalanceFailure(provider);
    }
    return std::nullopt;
}

RunWorkflowUserFacingFailure exhaustedBalanceFailure(LLMProvider provider)
{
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
