#pragma once
// The badge a draft's metadata shows for a confidence the AI model reported:
// its text, what assistive technologies read, and the grade its tint follows.

#include <string>
#include <string_view>

namespace quendral {

struct IdentificationConfidencePresentation {
    enum class Level { high, medium, low, unknown };

    std::string displayText;
    std::string accessibilityText;
    Level level = Level::unknown;

    /// Trimmed and lower-cased, then "high", "medium" or "low" exactly; anything else is unknown.
    static IdentificationConfidencePresentation resolve(std::string_view confidence);
    static const std::string& helpText();

    friend bool operator==(const IdentificationConfidencePresentation&,
                           const IdentificationConfidencePresentation&) = default;
};

/// The help text of the condition confidence row.
inline constexpr std::string_view conditionConfidenceHelpText =
    "AI-reported confidence in the condition assessment. Review the condition evidence and photos before publishing.";

/// The condition evidence row's value: the evidence trimmed, or the note that there is none.
std::string conditionEvidenceDisplayText(std::string_view evidence);

/// A metadata row's value: the value as it is, or "-" when it is empty.
std::string metadataRowDisplayText(std::string_view value);

} // namespace quendral
