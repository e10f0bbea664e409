#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayListingTextQualityCoordinator {

namespace {

constexpr std::string_view requiredConditionEnding = "See pictures for exact condition.";

} // namespace

std::string clean(std::string_view text) { return text::collapsingWhitespace(text); }

std::optional<std::string> descriptionRejectionReason(std::string_view description)
{
    const std::string cleaned = clean(description);
    if (cleaned.empty()) return "it was empty";
    if (!text::endsWith(cleaned, requiredConditionEnding)) return "it did not use the required condition ending";

    static const Regex photoNarration(
        "(?i)\\b(visible|visibly|shown|pictured|photographed|photo|photos|image|images|appears|seems)\\b|looks\\s+to\\s+be");
    const std::string_view body = std::string_view(cleaned).substr(0, cleaned.size() - requiredConditionEnding.size());
    if (photoNarration.matches(body)) {
        return "it narrated photo evidence instead of stating seller-supported facts directly";
    }
    return std::nullopt;
}

} // namespace quendral::EbayListingTextQualityCoordinator
