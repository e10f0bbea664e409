#pragma once
// The built-in catalog of eBay's trading-card condition descriptors, used when
// a category's own condition metadata does not supply them: the professional
// grader and grade of a graded card, the card condition of an ungraded one,
// with eBay's value IDs, the options each category offers, free text mapped to
// a value ID, and selection-field metadata for the editor. Tables are built
// once on first use; every operation is pure.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral {

struct TradingCardConditionDescriptorOption {
    /// As shown, and as stored in the draft's field.
    std::string displayName{};
    std::string valueID{};
    /// Empty means every category.
    std::set<std::string> supportedCategoryIDs{};
    /// Further texts that select the option.
    std::vector<std::string> matchAliases{};

    friend bool operator==(const TradingCardConditionDescriptorOption&,
                           const TradingCardConditionDescriptorOption&) = default;
};

namespace TradingCardConditionDescriptorCatalog {

/// "183050", "183454", "261328".
const std::set<std::string>& supportedCategoryIDs();
/// The trimmed category ID is one of the supported ones.
bool isSupportedCategory(std::string_view categoryID);

const std::vector<TradingCardConditionDescriptorOption>& allProfessionalGraderOptions();
const std::vector<TradingCardConditionDescriptorOption>& allGradeOptions();
const std::vector<TradingCardConditionDescriptorOption>& allCardConditionOptions();

/// The options offered in a category, in table order.
std::vector<TradingCardConditionDescriptorOption> professionalGraderOptions(std::string_view categoryID);
const std::vector<TradingCardConditionDescriptorOption>& gradeOptions();
std::vector<TradingCardConditionDescriptorOption> cardConditionOptions(std::string_view categoryID);

/// The value ID of the grader option of the category that the text names:
/// an option whose name or alias equals the text (ignoring case, spacing and
/// punctuation) first, else the first whose key contains the text's or is
/// contained in it ("PSA 10" gives PSA, "Beckett" the first Beckett row).
std::optional<std::string> resolveProfessionalGraderValueID(std::string_view raw, std::string_view categoryID);
/// The value ID of the one grade the text states. A text that is a grade,
/// as the one matcher of a seller's text reads it, names it ("1.0" is 1); a
/// text without a word names no other ("95", "9 5" and "15" give none). In a
/// phrase, a numeric grade matches only a whole number of it, by value ("PSA
/// 1.5" is 1.5, never 5; "PSA 7 cert 4410" is 7, never 10; "CGC 8.50" is
/// 8.5); a worded grade matches where its words stand, the longest such wins
/// ("Authentic Coloured" over "Authentic"). A text that states several
/// grades, or none, gives none.
std::optional<std::string> resolveGradeValueID(std::string_view raw);
/// Like the grader resolution, over the category's card condition options.
std::optional<std::string> resolveCardConditionValueID(std::string_view raw, std::string_view categoryID);

/// Selection-only metadata for "Professional Grader", "Grade" or "Card
/// Condition" (by key of the name), listing the category's options; none for
/// any other name or when the category offers none.
std::optional<EbayCategoryAspectMetadata> fieldMetadata(std::string_view normalizedFieldName,
                                                        std::string_view categoryID);

} // namespace TradingCardConditionDescriptorCatalog

} // namespace quendral
