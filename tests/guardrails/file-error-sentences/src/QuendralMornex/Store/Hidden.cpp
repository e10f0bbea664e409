#include "QuendralMornex/Store/Hidden.h"

namespace quendral {

using Failure = std::exception;
typedef std::runtime_error Refusal;

// Counted: five sentences whose what() came by another road.
void Hidden::roads()
{
    try {
        save();
    } catch (const std::exception& error) {
        // Kept under a name that is no message first.
        const std::string why = error.what();
        tell("Failed to save the profile: " + why);
    }
    try {
        save();
    } catch (...) {
        std::string cause = errorDescription(std::current_exception());
        setLastErrorMessage(cause);
    }
    try {
        save();
    } catch (const Failure& error) {
        tell("Failed to save: " + std::string(error.what()));
    }
    try {
        save();
    } catch (Refusal const& refused) {
        tell("Refused: " + std::string(refused.what()));
    }
    try {
        save();
    } catch (const std::exception& error) {
        const std::exception copy = error;
        tell("Failed to save: " + std::string(copy.what()));
    }
}

// Counted: one a lambda's parameter, one a function's.
void Hidden::handlers()
{
    const auto told = [this](const std::exception& error) {
        tell("Failed to save the notes: " + std::string(error.what()));
    };
    jobs.start(save, told);
}

std::string Hidden::describe(int attempt, const std::system_error& error) const
{
    return "Attempt " + std::to_string(attempt) + " failed: " + error.what();
}

// Not counted.
void Hidden::fine()
{
    try {
        save();
    } catch (const std::exception& error) {
        // Kept under another name, for a log line only.
        const std::string why = error.what();
        log(why);
    }
    const auto refused = [this](const OpenAIItemIdentifierError& error) {
        tell("eBay refused the listing: " + std::string(error.what()));
    };
    jobs.start(send, refused);
    try {
        save();
    } catch (const std::exception& error) {
        // The error handed on, not copied.
        report(error);
        tell("Failed to save: " + errorReason(std::current_exception()));
    }
}

} // namespace quendral
