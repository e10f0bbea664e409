#include "QuendralWorkflowCore/EvidenceChecks/EbayProductVariantEvidenceCoordinator.h"

#include <array>
#include <utility>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

namespace quendral::EbayProductVariantEvidenceCoordinator {

namespace {

using EvidenceTextRules::comparableText;

// "part only" is what sellers write as often as "parts only"; the strong
// evidence expressions already read it as a part.
constexpr std::array<std::pair<std::string_view, ProductVariant>, 11> canonicalVariants = {{
    {"parts", ProductVariant::parts},
    {"part", ProductVariant::parts},
    {"parts only", ProductVariant::parts},
    {"part only", ProductVariant::parts},
    {"for parts", ProductVariant::parts},
    {"for repair", ProductVariant::parts},
    {"sealed", ProductVariant::sealed},
    {"complete", ProductVariant::complete},
    {"graded", ProductVariant::graded},
    {"ungraded", ProductVariant::ungraded},
    {"standard", ProductVariant::standard},
}};

bool categoryIndicatesParts(const std::string& normalizedPath)
{
    return text::contains(normalizedPath, "parts accessories") || text::endsWith(normalizedPath, " parts") ||
           text::contains(normalizedPath, "replacement parts") || text::contains(normalizedPath, "components parts");
}

/// Searched in comparable text, which is already lower case.
bool containsStrongPartsEvidence(const std::string& evidence)
{
    static const std::array<Regex, 5> expressions = {
        Regex(R"(\b(?:for parts|for repair|parts only|part only|component only|piece only)\b)"),
        Regex(
            R"(\b(?:replacement|spare)\s+(?:part|piece|component|head|arm|leg|wing|wheel|cover|door|panel|base|stand|handle|blade|accessory)\b)"),
        Regex(
            R"(\b(?:head|arm|leg|wing|wheel|cover|door|panel|base|stand|handle|blade|accessory)\s+(?:part|piece|component|only)\b)"),
        Regex(
            R"(\b(?:individual|single|isolated|detached|loose)\s+(?:part|piece|component|head|arm|leg|wing|wheel|cover|door|panel|base|stand|handle|blade|accessory)\b)"),
        Regex(
            R"(\b(?:action figure|figure|toy|robot|zord|megazord|doll|vehicle)\s+(?:head|arm|leg|wing|wheel|cover|door|panel|base|handle|blade)\b)"),
    };
    for (const Regex& expression : expressions) {
        if (expression.matches(evidence)) return true;
    }
    return false;
}

} // namespace

ProductVariant canonicalVariant(std::string_view variant)
{
    const std::string normalized = comparableText(variant);
    for (const auto& [input, canonical] : canonicalVariants) {
        if (normalized == input) return canonical;
    }
    return ProductVariant::unknown;
}

std::string normalizedVariant(std::string_view variant) { return std::string(rawValue(canonicalVariant(variant))); }

bool isParts(std::string_view variant) { return canonicalVariant(variant) == ProductVariant::parts; }

ProductVariant resolvedProductVariant(std::string_view explicitVariant, const std::vector<std::string>& evidence,
                                      std::string_view categoryPath)
{
    const ProductVariant variant = canonicalVariant(explicitVariant);
    if (variant == ProductVariant::parts) return variant;
    if (categoryIndicatesParts(comparableText(categoryPath))) return ProductVariant::parts;

    std::vector<std::string> texts = evidence;
    texts.emplace_back(categoryPath);
    if (containsStrongPartsEvidence(comparableText(text::join(texts, " ")))) return ProductVariant::parts;
    return variant == ProductVariant::unknown ? ProductVariant::standard : variant;
}

std::string resolvedVariant(std::string_view explicitVariant, const std::vector<std::string>& evidence,
                            std::string_view categoryPath)
{
    return std::string(rawValue(resolvedProductVariant(explicitVariant, evidence, categoryPath)));
}

} // namespace quendral::EbayProductVariantEvidenceCoordinator
