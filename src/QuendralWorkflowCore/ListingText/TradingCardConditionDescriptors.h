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
#include "QuendralDomain/Drafts/DraftRecordDomain.h"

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
/// Whether these lists judge a draft's card descriptors in its category
/// wherever the category's own conditions bring none for the card: a
/// supported category the store holds. Readiness judges by them there, and
/// every editor offers their rows; until the store holds the category, the
/// publish reads eBay's own policy, whose lists may differ.
bool judgesDraftCardDescriptors(std::string_view categoryID, const DraftCategoryEditMetadata& categoryMetadata);

const std::vector<TradingCardConditionDescriptorOption>& allProfessionalGraderOptions();
const std::vector<TradingCardConditionDescriptorOption>& allGradeOptions();
const std::vector<TradingCardConditionDescriptorOption>& allCardConditionOptions();

/// The options offered in a category, in table order.
std::vector<TradingCardConditionDescriptorOption> professionalGraderOptions(std::string_view categoryID);
const std::vector<TradingCardConditionDescriptorOption>& gradeOptions();
std::vector<TradingCardConditionDescriptorOption> cardConditionOptions(std::string_view categoryID);

/// The value ID of the grader option of the category that the text names,
/// as the one matcher of a seller's text reads it against each option's
/// name, that name without its bracketed abbreviation, and its aliases:
/// "psa", "PSA" and "Professional Sports Authenticator" are PSA; a text
/// that is part of a name ("Beckett", "Grading") or holds one ("PSA 10")
/// names none.
std::optional<std::string> resolveProfessionalGraderValueID(std::string_view raw, std::string_view categoryID);
/// The value ID of the one grade the text states. A text that is a grade,
/// as the one matcher of a seller's text reads it, names it ("1.0" is 1); a
/// text without a word names no other ("95", "9 5" and "15" give none). In a
/// phrase, a numeric grade is one of its words, a number written as grades
/// are and compared by value ("PSA 9.5 Gem Mint" is 9.5; "PSA 7 cert 4410"
/// is 7, never 10; "CGC 8.50" is 8.5), and a word holding a number written
/// otherwise ("8½", ".5", "1e1", "PSA10") makes the phrase state none;
/// a worded grade matches where its words stand whole, the longest such
/// wins ("Authentic Coloured" over "Authentic"). A text that states
/// several grades, or none, gives none.
std::optional<std::string> resolveGradeValueID(std::string_view raw);
/// Like the grader resolution, over the category's card condition options:
/// "Excellent" names it, "Good" and "Mint" name none.
std::optional<std::string> resolveCardConditionValueID(std::string_view raw, std::string_view categoryID);

/// The value ID the text names under one of the three descriptor fields (by
/// key of the name: "professionalgrader", "grade", "cardcondition"), by that
/// field's resolution above; none for a text it refuses and for any other field.
std::optional<std::string> resolveFieldValueID(std::string_view fieldName, std::string_view raw,
                                               std::string_view categoryID);

/// Selection-only metadata for "Professional Grader", "Grade" or "Card
/// Condition" (by key of the name), listing the category's options; none for
/// any other name or when the category offers none.
std::optional<EbayCategoryAspectMetadata> fieldMetadata(std::string_view normalizedFieldName,
                                                        std::string_view categoryID);

} // namespace TradingCardConditionDescriptorCatalog

} // namespace quendral
