#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

#include <algorithm>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralDomain/Drafts/TextWords.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Text.h"

namespace quendral::TradingCardConditionDescriptorCatalog {

namespace {

using Option = TradingCardConditionDescriptorOption;

/// Lower-cased letters, marks and digits only: "PSA 10" gives "psa10".
std::string descriptorKey(std::string_view text) { return normalizedListingFieldKey(text); }

/// The texts that name an option: its name and its aliases. The one matcher
/// reads a name with its abbreviation in brackets also as the name alone and
/// the abbreviation alone, as it reads eBay's own lists of these values.
std::vector<std::string> optionEntryTexts(const Option& option)
{
    std::vector<std::string> texts = {option.displayName};
    for (const std::string& alias : option.matchAliases) texts.push_back(alias);
    return texts;
}

/// The value ID of the option the seller's text names, as the one matcher
/// of a seller's text reads it against every option's entries in table
/// order: "psa" is PSA, while "Beckett" (three graders), "Grading", "PSA 10"
/// or "Mint" name none.
std::optional<std::string> namedOptionValueID(std::string_view raw, const std::vector<Option>& options)
{
    std::vector<std::pair<const Option*, std::string>> entries;
    for (const Option& option : options) {
        for (std::string& entry : optionEntryTexts(option)) entries.emplace_back(&option, std::move(entry));
    }
    const auto index = sellerSpelledEntryIndex(
        raw, {.count = entries.size(), .text = [&](std::size_t i) -> std::string_view { return entries[i].second; }});
    if (!index) return std::nullopt;
    return entries[*index].first->valueID;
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

/// A number as a grade is written: ASCII digits with at most one point
/// between digits ("9.5", "08", "10.0"), by its value. A sign, a comma, an
/// exponent, a fraction sign or letters make it none ("-9", "9,5", "1e1",
/// "8½", ".5", "PSA10").
std::optional<Decimal> writtenGradeNumber(std::string_view token)
{
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) return std::nullopt;
    return sellerPlainNumber(token);
}

bool isGradeLetter(char32_t c) { return text::isLetter(c) || text::isMark(c); }
bool isGradeTokenCharacter(char32_t c) { return !text::isWhitespace(c); }

/// One word of a phrase, lower-cased, with the byte it starts at.
struct GradeWord {
    std::string text;
    std::size_t start;
};

/// The words of a text, lower-cased: its runs of letters and marks.
std::vector<GradeWord> letterWords(std::string_view text)
{
    std::vector<GradeWord> words;
    for (const TextWord& word : textWords(text, isGradeLetter)) {
        words.push_back({text::lowercased(text.substr(word.start, word.end - word.start)), word.start});
    }
    return words;
}

/// What a phrase in a grade field states: each number it holds by value,
/// and its words. None when one of its words holds a number not written
/// as a grade is ("PSA 8½", "Grade .5"): what it says cannot be read,
/// and a digit inside it is never taken for a grade. A number or a word
/// that the phrase denies, doubts or questions ("not 10", "Not authentic",
/// "Non-authentic", "10 - NOT!", "Hardly a 10", "Authentic? No.") states
/// nothing.
struct GradePhrase {
    std::vector<Decimal> numbers;
    std::vector<GradeWord> words;
};

std::optional<GradePhrase> gradePhrase(std::string_view raw)
{
    const PhraseDenial denial(raw);
    GradePhrase phrase;
    for (const TextWord& token : textWords(raw, isGradeTokenCharacter)) {
        // Brackets around a word and the comma after it set it off in a
        // sentence ("PSA 10 (cert 81234567)", "PSA 9, Gem Mint").
        std::string_view word = raw.substr(token.start, token.end - token.start);
        std::size_t start = token.start;
        while (!word.empty() && std::string_view("([{\"'").find(word.front()) != std::string_view::npos) {
            word.remove_prefix(1);
            ++start;
        }
        while (!word.empty() && std::string_view(")]}\"',;:").find(word.back()) != std::string_view::npos)
            word.remove_suffix(1);
        const std::u32string characters = text::codePoints(word);
        if (std::none_of(characters.begin(), characters.end(), [](char32_t c) { return text::isNumber(c); })) continue;
        const std::optional<Decimal> number = writtenGradeNumber(word);
        if (!number) return std::nullopt;
        if (!denial.deniesPhraseAt(start)) phrase.numbers.push_back(*number);
    }
    for (GradeWord& word : letterWords(raw)) {
        if (!denial.deniesPhraseAt(word.start)) phrase.words.push_back(std::move(word));
    }
    return phrase;
}

/// Where a worded grade's words stand, whole and in order, in a phrase.
struct WordedGradeMatch {
    const Option* option;
    std::size_t start;
    std::size_t length;
};

std::vector<WordedGradeMatch> wordedGradeMatches(const std::vector<GradeWord>& words, const Option& option)
{
    std::vector<WordedGradeMatch> matches;
    for (const std::string& entry : optionEntryTexts(option)) {
        std::vector<std::string> entryWords;
        for (GradeWord& word : letterWords(entry)) entryWords.push_back(std::move(word.text));
        if (entryWords.empty() || entryWords.size() > words.size()) continue;
        for (std::size_t start = 0; start + entryWords.size() <= words.size(); ++start) {
            const bool standsHere = std::equal(entryWords.begin(), entryWords.end(),
                                               words.begin() + static_cast<std::ptrdiff_t>(start),
                                               [](const std::string& a, const GradeWord& b) { return a == b.text; });
            if (standsHere) matches.push_back({&option, start, entryWords.size()});
        }
    }
    return matches;
}

/// Whether a longer worded grade stands over a match ("Authentic" inside
/// "Authentic Coloured"): one that starts before it and ends no sooner, or
/// starts with it and ends later. Read from the furthest end of the matches
/// by where they start, so a phrase of any length takes time linear in it.
class WordedGradeCover {
public:
    WordedGradeCover(const std::vector<WordedGradeMatch>& matches, std::size_t wordCount)
        : endFrom_(wordCount + 1, 0), endBefore_(wordCount + 1, 0)
    {
        for (const WordedGradeMatch& match : matches) {
            endFrom_[match.start] = std::max(endFrom_[match.start], match.start + match.length);
        }
        for (std::size_t start = 1; start <= wordCount; ++start) {
            endBefore_[start] = std::max(endBefore_[start - 1], endFrom_[start - 1]);
        }
    }

    bool covers(const WordedGradeMatch& match) const
    {
        const std::size_t end = match.start + match.length;
        return endBefore_[match.start] >= end || endFrom_[match.start] > end;
    }

private:
    /// The furthest end of a match starting at each word.
    std::vector<std::size_t> endFrom_;
    /// The furthest end of a match starting before each word.
    std::vector<std::size_t> endBefore_;
};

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

bool judgesDraftCardDescriptors(std::string_view categoryID, const DraftCategoryEditMetadata& categoryMetadata)
{
    return isSupportedCategory(categoryID) && categoryMetadata != DraftCategoryEditMetadata{};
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
    return namedOptionValueID(raw, professionalGraderOptions(categoryID));
}

std::optional<std::string> resolveGradeValueID(std::string_view raw)
{
    const std::vector<Option>& options = allGradeOptions();
    // The grade the text is, as the one matcher of a seller's text reads it:
    // "1.0" is the grade 1, and "95", "9 5" or "15" are no grade at all.
    if (auto named = namedOptionValueID(raw, options)) return named;
    // A text without a word in it is a bare value, and names no grade it is not.
    const std::u32string characters = text::codePoints(raw);
    if (std::none_of(characters.begin(), characters.end(), [](char32_t c) { return text::isLetter(c); }))
        return std::nullopt;

    // A phrase ("PSA 9.5 Gem Mint") states a numeric grade as one of its
    // words, by value, never a digit inside another number, so a certificate
    // number, "1.5" or "8½" cannot pass for a grade; a worded grade
    // stands there as whole words, the longest such winning where they
    // overlap ("Authentic Coloured" over "Authentic").
    const std::optional<GradePhrase> phrase = gradePhrase(raw);
    if (!phrase) return std::nullopt;
    std::set<const Option*> matched;
    std::vector<WordedGradeMatch> worded;
    for (const Option& option : options) {
        if (const auto grade = Decimal::parse(option.displayName)) {
            if (std::find(phrase->numbers.begin(), phrase->numbers.end(), *grade) != phrase->numbers.end())
                matched.insert(&option);
            continue;
        }
        for (const WordedGradeMatch& match : wordedGradeMatches(phrase->words, option)) worded.push_back(match);
    }
    const WordedGradeCover cover(worded, phrase->words.size());
    for (const WordedGradeMatch& match : worded) {
        if (!cover.covers(match)) matched.insert(match.option);
    }
    if (matched.size() != 1) return std::nullopt;
    return (*matched.begin())->valueID;
}

std::optional<std::string> resolveCardConditionValueID(std::string_view raw, std::string_view categoryID)
{
    return namedOptionValueID(raw, cardConditionOptions(categoryID));
}

std::optional<std::string> resolveFieldValueID(std::string_view fieldName, std::string_view raw,
                                               std::string_view categoryID)
{
    const std::string key = descriptorKey(fieldName);
    if (key == "professionalgrader") return resolveProfessionalGraderValueID(raw, categoryID);
    if (key == "grade") return resolveGradeValueID(raw);
    if (key == "cardcondition") return resolveCardConditionValueID(raw, categoryID);
    return std::nullopt;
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
