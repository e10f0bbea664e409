#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayComparableSearchTermCoordinator {

namespace {

using WordSet = std::unordered_set<std::string>;

constexpr std::size_t apparelReductionThreshold = 8;
constexpr std::size_t apparelWordLimit = 7;
constexpr std::size_t defaultWordLimit = 10;
constexpr std::size_t exactIdentityWordLimit = 12;

const WordSet& apparelIdentityWords()
{
    static const WordSet words = {
        "blazer",   "blouse",   "boot",   "boots",   "cardigan", "chino",   "chinos",     "coat",
        "dress",    "hoodie",   "jacket", "jean",    "jeans",    "jogger",  "joggers",    "legging",
        "leggings", "overalls", "pant",   "pants",   "shirt",    "shirts",  "shoe",       "shoes",
        "short",    "shorts",   "skirt",  "sock",    "socks",    "sweater", "sweatpants", "sweatshirt",
        "swimsuit", "swimwear", "top",    "trouser", "trousers", "tshirt",
    };
    return words;
}

const WordSet& apparelCompositionWords()
{
    static const WordSet words = {"acrylic",   "cotton", "elastane", "modal", "nylon",  "polyamide",
                                  "polyester", "rayon",  "spandex",  "twill", "viscose"};
    return words;
}

const WordSet& apparelLowValueFeatureWords()
{
    static const WordSet words = {"drawstring", "elastic", "elasticated", "elasticized",
                                  "pocket",     "pockets", "waist",       "waistband"};
    return words;
}

const WordSet& apparelColourWords()
{
    static const WordSet words = {"beige",  "black", "blue",   "brown", "burgundy",   "cream", "gold",   "gray",
                                  "green",  "grey",  "ivory",  "khaki", "multicolor", "navy",  "orange", "pink",
                                  "purple", "red",   "silver", "tan",   "teal",       "white", "yellow"};
    return words;
}

const WordSet& apparelSecondaryDescriptorWords()
{
    static const WordSet words = {"casual", "classic", "lightweight", "lined", "relaxed", "stretch", "striped"};
    return words;
}

const WordSet& exactIdentityWords()
{
    static const WordSet words = {"accessory", "card",  "cartridge",   "edition", "head", "model",
                                  "part",      "parts", "replacement", "set",     "zord"};
    return words;
}

const Regex& ageSizePattern()
{
    static const Regex pattern(R"(^\d+(?:[-/]\d+)?(?:y|yr|yrs|year|years|t)$)");
    return pattern;
}

const Regex& percentagePattern()
{
    static const Regex pattern(R"(^\d+(?:\.\d+)?%$)");
    return pattern;
}

const Regex& childHeightPattern()
{
    static const Regex pattern(R"(^(?:8\d|9\d|1[0-7]\d)(?:cm)?$)");
    return pattern;
}

bool isEdgePunctuation(char32_t scalar)
{
    switch (scalar) {
    case U',':
    case U';':
    case U':':
    case U'(':
    case U')':
    case U'[':
    case U']':
    case U'{':
    case U'}':
    case U'"':
    case U'\'':
    case U'\u201C':
    case U'\u201D': return true;
    default: return false;
    }
}

std::string removingEdgePunctuation(std::string_view word)
{
    const std::u32string scalars = text::codePoints(word);
    std::size_t begin = 0;
    std::size_t end = scalars.size();
    while (begin < end && isEdgePunctuation(scalars[begin])) ++begin;
    while (end > begin && isEdgePunctuation(scalars[end - 1])) --end;
    return text::fromCodePoints(std::u32string_view(scalars).substr(begin, end - begin));
}

std::string tokenKey(std::string_view word) { return text::trimmed(text::lowercased(removingEdgePunctuation(word))); }

std::vector<std::string> whitespaceTokens(std::string_view value)
{
    static const Regex whitespaceRun(R"(\s+)");
    std::vector<std::string> tokens;
    for (auto& piece : whitespaceRun.split(value)) {
        if (!piece.empty()) tokens.push_back(std::move(piece));
    }
    return tokens;
}

WordSet normalizedTokens(std::string_view value)
{
    WordSet tokens;
    for (auto& run : text::alphanumericRuns(text::lowercased(value))) tokens.insert(std::move(run));
    return tokens;
}

bool holdsAny(const WordSet& context, const WordSet& words)
{
    return std::any_of(context.begin(), context.end(), [&](const std::string& token) { return words.count(token); });
}

struct Token {
    std::string display;
    std::string key;
};

std::vector<Token> removingLowestValueApparelTokens(std::vector<Token> tokens, std::size_t limit)
{
    for (const WordSet* tier : {&apparelColourWords(), &apparelSecondaryDescriptorWords()}) {
        if (tokens.size() <= limit) break;
        for (std::size_t position = tokens.size(); position-- > 0;) {
            if (tokens.size() <= limit) break;
            if (tier->count(tokens[position].key)) tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
    if (tokens.size() > limit) tokens.resize(limit);
    return tokens;
}

} // namespace

std::string normalizedQuery(std::string_view query, std::string_view itemName, std::string_view catalogSearchTerm)
{
    const auto queryTokens = whitespaceTokens(query);
    if (queryTokens.empty()) return {};

    const WordSet context = normalizedTokens(std::string(query) + " " + std::string(itemName) + " " +
                                             std::string(catalogSearchTerm));
    const bool isApparel = holdsAny(context, apparelIdentityWords());
    const bool hasAgeSize = std::any_of(queryTokens.begin(), queryTokens.end(), [](const std::string& token) {
        return ageSizePattern().matchesWhole(tokenKey(token));
    });

    std::vector<Token> kept;
    std::unordered_set<std::string> keptKeys;
    for (const auto& token : queryTokens) {
        std::string display = removingEdgePunctuation(token);
        std::string key = tokenKey(display);
        if (display.empty() || key.empty()) continue;
        if (isApparel &&
            (key == "size" || percentagePattern().matchesWhole(key) || apparelCompositionWords().count(key) ||
             apparelLowValueFeatureWords().count(key) || (hasAgeSize && childHeightPattern().matchesWhole(key)))) {
            continue;
        }
        if (!keptKeys.insert(key).second) continue;
        kept.push_back(Token{std::move(display), std::move(key)});
    }

    if (isApparel && kept.size() >= apparelReductionThreshold) {
        kept = removingLowestValueApparelTokens(std::move(kept), apparelWordLimit);
    }
    const std::size_t limit = holdsAny(context, exactIdentityWords()) ? exactIdentityWordLimit : defaultWordLimit;
    if (kept.size() > limit) kept.resize(limit);

    std::vector<std::string> words;
    words.reserve(kept.size());
    for (auto& token : kept) words.push_back(std::move(token.display));
    return text::join(words, " ");
}

std::string resolvedQuery(const std::vector<std::string>& candidates, std::string_view itemName,
                          std::string_view catalogSearchTerm)
{
    for (const auto& candidate : candidates) {
        std::string query = normalizedQuery(candidate, itemName, catalogSearchTerm);
        if (!query.empty()) return query;
    }
    return {};
}

} // namespace quendral::EbayComparableSearchTermCoordinator
