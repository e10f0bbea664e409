#include "QuendralMornex/Store/Tells.h"

namespace quendral {

// Counted: seven sentences built from what() or errorDescription.
void Tells::concatenated()
{
    try {
        save();
    } catch (const std::exception& error) {
        tell("Failed to save favorite categories: " + std::string(error.what()));
    }
    try {
        save();
    } catch (std::runtime_error const& failure) {
        std::string message = "Failed to save: ";
        message += failure.what();
        tell(message);
    }
    try {
        save();
    } catch (const ::std::exception& error) {
        tell(QStringLiteral("Failed to save %1").arg(QString::fromUtf8(error.what())));
    }
    try {
        save();
    } catch (...) {
        tell("Failed to save the profile: " + errorDescription(std::current_exception()));
    }
    try {
        save();
    } catch (const std::system_error& error) {
        std::ostringstream told;
        told << "Failed to save: " << error.what();
        tell(told.str());
    }
    try {
        save();
    } catch (const std::exception& outer) {
        try {
            undo();
        } catch (const JsonReadError& inner) {
            tell("Failed to undo: " + std::string(inner.what()));
        }
        tell(std::format("Failed to save: {}", outer.what()));
    }
}

// Counted: two uses of a file error's own what(), whole.
void Tells::fileErrors()
{
    try {
        save();
    } catch (const FileError& error) {
        tell(error.what());
    }
    try {
        save();
    } catch (const std::filesystem::filesystem_error& error) {
        tell(error.what());
    }
}

// Not counted.
void Tells::fine()
{
    try {
        save();
    } catch (const std::exception&) {
        tell("Failed to save favorite categories: " + errorReason(std::current_exception()));
    }
    try {
        send();
    } catch (const OpenAIItemIdentifierError& error) {
        // The design's error type: its what() is the seller's text.
        tell("eBay refused the listing: " + std::string(error.what()));
    }
    try {
        save();
    } catch (const std::exception& error) {
        // Its own words, not built into a sentence: "error.what() + x" in a comment.
        tell(error.what());
    }
    tell("Publish failed: " + outcome.errorDescription());
    const char* text = "error.what() + errorDescription(x)";
    tell(text + std::string(R"(" + error.what())"));
}

} // namespace quendral
