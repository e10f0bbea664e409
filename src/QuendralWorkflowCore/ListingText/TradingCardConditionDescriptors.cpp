#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

#include <algorithm>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::TradingCardConditionDescriptorCatalog {

namespace {

using Option = TradingCardConditionDescriptorOption;

/// Lower-cased letters, marks and digits only: "PSA 10" gives "psa10".
std::string descriptorKey(std::string_view text) { return normalizedListingFieldKey(text); }

std::vector<std::string> candidateKeys(const Option& option)
{
    std::vector<std::string> keys = {descriptorKey(option.displayName)};
    for (const std::string& alias : option.matchAliases) keys.push_back(descriptorKey(alias));
    return keys;
}

bool optionMatches(const Option& option, std::string_view raw)
{
    const std::string k = descriptorKey(raw);
    if (k.empty()) return false;
    for (const std::string& n : candidateKeys(option)) {
        if (!n.empty() && (n == k || n.find(k) != std::string::npos || k.find(n) != std::string::npos)) return true;
    }
    return false;
}

std::vector<Option> filteredOptions(const std::vector<Option>& options, std::string_view categoryID)
{
    const std::string id = text::trimmed(categoryID);
    std::vector<Option> out;
    for (const Option& option : options) {
        if (option.supportedCategoryIDs.empty() || option.supportedCategoryIDs.contains(id)) out.push_back(option);
    }
    return out;
}

std::optional<std::string> resolveValueID(std::string_view raw, const std::vector<Option>& options)
{
    const std::string k = descriptorKey(raw);
    if (k.empty()) return std::nullopt;
    for (const Option& option : options) {
        const std::vector<std::string> keys = candidateKeys(option);
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) return option.valueID;
    }
    for (const Option& option : options) {
        if (optionMatches(option, raw)) return option.valueID;
    }
    return std::nullopt;
}

/// A stated number by its value: "9,5" and "9.50" are 9.5, "10.0" is 10.
std::optional<Decimal> statedNumberValue(std::string_view number)
{
    std::string value(number);
    std::replace(value.begin(), value.end(), ',', '.');
    return Decimal::parse(value);
}

std::optional<EbayCategoryAspectMetadata> selectionMetadata(std::string fieldName, const std::vector<Option>& options)
{
    if (options.empty()) return std::nullopt;
    EbayCategoryAspectMetadata metadata{
        .fieldName = std::move(fieldName),
        .aspectUsage = "OPTIONAL",
        .aspectRequired = false,
        .aspectDataType = "STRING",
        .aspectMode = "SELECTION_ONLY",
        .aspectFormat = "",
        .itemToAspectCardinality = "SINGLE",
        .aspectEnabledForVariations = false,
        .aspectApplicableTo = {"ITEM"},
        .expectedRequiredByDate = "",
        .relevanceSearchCount = std::nullopt,
        .allowedValues = {},
        .maxLength = std::nullopt,
    };
    for (const Option& option : options) metadata.allowedValues.push_back(option.displayName);
    return metadata;
}

} // namespace

const std::set<std::string>& supportedCategoryIDs()
{
    static const std::set<std::string> ids = {"183050", "183454", "261328"};
    return ids;
}

bool isSupportedCategory(std::string_view categoryID)
{
    return supportedCategoryIDs().contains(text::trimmed(categoryID));
}

const std::vector<Option>& allProfessionalGraderOptions()
{
    static const std::vector<Option> options = [] {
        const std::set<std::string>& all = supportedCategoryIDs();
        const std::set<std::string> sportsOnly = {"261328"};
        const std::set<std::string> nonSportOnly = {"183454"};
        return std::vector<Option>{
            {"Professional Sports Authenticator (PSA)", "275010", all, {"PSA"}},
            {"Beckett Collectors Club Grading (BCCG)", "275011", all, {"BCCG"}},
            {"Beckett Vintage Grading (BVG)", "275012", all, {"BVG"}},
            {"Beckett Grading Services (BGS)", "275013", all, {"BGS"}},
            {"Certified Sports Guaranty (CSG)", "275014", sportsOnly, {"CSG"}},
            {"Certified Guaranty Company (CGC)", "275015", all, {"CGC"}},
            {"Sportscard Guaranty Corporation (SGC)", "275016", all, {"SGC"}},
            {"K Sportscard Authentication (KSA)", "275017", all, {"KSA"}},
            {"Gem Mint Authentication (GMA)", "275018", all, {"GMA"}},
            {"Hybrid Grading Approach (HGA)", "275019", all, {"HGA"}},
            {"International Sports Authentication (ISA)", "2750110", all, {"ISA"}},
            {"Professional Card Authenticator (PCA)", "2750111", nonSportOnly, {"PCA"}},
            {"Gold Standard Grading (GSG)", "2750112", all, {"GSG"}},
            {"Platin Grading Service (PGS)", "2750113", all, {"PGS"}},
            {"MNT Grading (MNT)", "2750114", all, {"MNT"}},
            {"Technical Authentication & Grading (TAG)", "2750115", all, {"TAG"}},
            {"Rare Edition (Rare)", "2750116", all, {"Rare"}},
            {"Revolution Card Grading (RCG)", "2750117", all, {"RCG"}},
            {"Premier Card Grading (PCG)", "2750118", nonSportOnly, {"PCG"}},
            {"Ace Grading (ACE)", "2750119", nonSportOnly, {"ACE"}},
            {"Card Grading Australia (CGA)", "2750120", all, {"CGA"}},
            {"Trading Card Grading (TCG)", "2750121", nonSportOnly, {"TCG"}},
            {"Ark Grading (ARK)", "2750122", nonSportOnly, {"ARK"}},
            {"Other", "2750123", all, {}},
        };
    }();
    return options;
}

const std::vector<Option>& allGradeOptions()
{
    static const std::vector<Option> options = {
        {"10", "275020", {}, {}},
        {"9.5", "275021", {}, {}},
        {"9", "275022", {}, {}},
        {"8.5", "275023", {}, {}},
        {"8", "275024", {}, {}},
        {"7.5", "275025", {}, {}},
        {"7", "275026", {}, {}},
        {"6.5", "275027", {}, {}},
        {"6", "275028", {}, {}},
        {"5.5", "275029", {}, {}},
        {"5", "2750210", {}, {}},
        {"4.5", "2750211", {}, {}},
        {"4", "2750212", {}, {}},
        {"3.5", "2750213", {}, {}},
        {"3", "2750214", {}, {}},
        {"2.5", "2750215", {}, {}},
        {"2", "2750216", {}, {}},
        {"1.5", "2750217", {}, {}},
        {"1", "2750218", {}, {}},
        {"Authentic", "2750219", {}, {}},
        {"Authentic Altered", "2750220", {}, {}},
        {"Authentic - Trimmed", "2750221", {}, {"Authentic Trimmed"}},
        {"Authentic - Colored", "2750222", {}, {"Authentic Colored", "Authentic - Coloured", "Authentic Coloured"}},
    };
    return options;
}

const std::vector<Option>& allCardConditionOptions()
{
    static const std::vector<Option> options = [] {
        const std::set<std::string> sportsAndCcg = {"183050", "261328"};
        const std::set<std::string> nonSport = {"183454"};
        return std::vector<Option>{
            {"Near Mint or Better", "400010", sportsAndCcg, {}},
            {"Excellent", "400011", sportsAndCcg, {}},
            {"Very Good", "400012", sportsAndCcg, {}},
            {"Poor", "400013", sportsAndCcg, {}},
            {"Lightly Played (Excellent)", "400015", nonSport, {"Lightly Played", "Excellent"}},
            {"Moderately Played (Very Good)", "400016", nonSport, {"Moderately Played", "Very Good"}},
            {"Heavily Played (Poor)", "400017", nonSport, {"Heavily Played", "Poor"}},
        };
    }();
    return options;
}

std::vector<Option> professionalGraderOptions(std::string_view categoryID)
{
    return filteredOptions(allProfessionalGraderOptions(), categoryID);
}

const std::vector<Option>& gradeOptions() { return allGradeOptions(); }

std::vector<Option> cardConditionOptions(std::string_view categoryID)
{
    return filteredOptions(allCardConditionOptions(), categoryID);
}

std::optional<std::string> resolveProfessionalGraderValueID(std::string_view raw, std::string_view categoryID)
{
    return resolveValueID(raw, professionalGraderOptions(categoryID));
}

std::optional<std::string> resolveGradeValueID(std::string_view raw)
{
    const std::string k = descriptorKey(raw);
    if (k.empty()) return std::nullopt;
    // The grade the text is, as the one matcher of a seller's text reads it:
    // "1.0" is the grade 1, and "95", "9 5" or "15" are no grade at all.
    const std::vector<Option>& options = allGradeOptions();
    std::vector<std::pair<const Option*, std::string_view>> candidates;
    for (const Option& option : options) {
        candidates.emplace_back(&option, option.displayName);
        for (const std::string& alias : option.matchAliases) candidates.emplace_back(&option, alias);
    }
    if (const auto index = sellerSpelledEntryIndex(
            raw, {.count = candidates.size(),
                  .text = [&](std::size_t i) -> std::string_view { return candidates[i].second; }}))
        return candidates[*index].first->valueID;
    // A text without a word in it is a bare value, and names no grade it is not.
    const std::u32string characters = text::codePoints(raw);
    if (std::none_of(characters.begin(), characters.end(), [](char32_t c) { return text::isLetter(c); }))
        return std::nullopt;

    // The numbers a phrase states ("PSA 9.5 Gem Mint"), each by its value; a
    // numeric grade matches one of them whole, never a digit inside another
    // number, so a certificate number or "1.5" cannot pass for a grade.
    static const Regex statedNumber(R"re(\d+(?:[.,]\d+)?)re");
    std::vector<Decimal> statedNumbers;
    for (const RegexMatch& number : statedNumber.allMatches(raw)) {
        if (auto value = statedNumberValue(number.text)) statedNumbers.push_back(*value);
    }

    struct WordedMatch {
        const Option* option;
        std::string key;
    };
    std::set<const Option*> numericMatches;
    std::vector<WordedMatch> wordedMatches;
    for (const Option& option : options) {
        if (const auto grade = Decimal::parse(option.displayName)) {
            if (std::find(statedNumbers.begin(), statedNumbers.end(), *grade) != statedNumbers.end())
                numericMatches.insert(&option);
            continue;
        }
        for (const std::string& n : candidateKeys(option)) {
            if (!n.empty() && k.find(n) != std::string::npos) wordedMatches.push_back({&option, n});
        }
    }
    // Of worded grades that overlap ("authentic" inside "authenticcoloured"),
    // the longest wins.
    std::set<const Option*> matched = numericMatches;
    for (const WordedMatch& match : wordedMatches) {
        const bool covered = std::any_of(wordedMatches.begin(), wordedMatches.end(), [&](const WordedMatch& other) {
            return other.key.size() > match.key.size() && other.key.find(match.key) != std::string::npos;
        });
        if (!covered) matched.insert(match.option);
    }
    if (matched.size() != 1) return std::nullopt;
    return (*matched.begin())->valueID;
}

std::optional<std::string> resolveCardConditionValueID(std::string_view raw, std::string_view categoryID)
{
    return resolveValueID(raw, cardConditionOptions(categoryID));
}

std::optional<EbayCategoryAspectMetadata> fieldMetadata(std::string_view normalizedFieldName,
                                                        std::string_view categoryID)
{
    const std::string key = descriptorKey(normalizedFieldName);
    if (key == "professionalgrader")
        return selectionMetadata("Professional Grader", professionalGraderOptions(categoryID));
    if (key == "grade") return selectionMetadata("Grade", allGradeOptions());
    if (key == "cardcondition") return selectionMetadata("Card Condition", cardConditionOptions(categoryID));
    return std::nullopt;
}

} // namespace quendral::TradingCardConditionDescriptorCatalog
