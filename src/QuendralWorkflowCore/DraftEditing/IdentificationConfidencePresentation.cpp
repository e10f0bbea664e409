/*
 * Turns model-reported confidence, condition evidence and metadata values into display text, with
 * a fixed wording wherever a value is missing or not recognised.
 */
#include "QuendralWorkflowCore/DraftEditing/IdentificationConfidencePresentation.h"

#include "QuendralFoundation/Text.h"

namespace quendral {

IdentificationConfidencePresentation IdentificationConfidencePresentation::resolve(std::string_view confidence)
{
    // " HIGH " becomes "high", so case and outer spaces do not matter.
    const std::string grade = text::lowercased(text::trimmed(confidence));
    if (grade == "high") return {"High", "High", Level::high};
    if (grade == "medium") return {"Medium", "Medium", Level::medium};
    if (grade == "low") return {"Low \u2014 Review carefully", "Low. Review carefully.", Level::low};
    // The whole text must match, so an empty value and "very high" both end here.
    return {"Unknown", "Unknown", Level::unknown};
}

const std::string& IdentificationConfidencePresentation::helpText()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string text = std::string("AI-reported confidence in the item identification. ") +
                                    "Review Medium- and Low-confidence identifications carefully before publishing." +
                                    " Confidence is guidance, not verification.";
    return text;
}

std::string conditionEvidenceDisplayText(std::string_view evidence)
{
    std::string shown = text::trimmed(evidence);
    return shown.empty() ? std::string("No condition evidence recorded.") : shown;
}

std::string metadataRowDisplayText(std::string_view value)
{
    // Nothing is trimmed, unlike the evidence above: a single space is shown as it is, not as "-".
    return value.empty() ? std::string("-") : std::string(value);
}

} // namespace quendral
