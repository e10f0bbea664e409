// The product-type evidence of an item and the fit of a category path to it.
// Word overlap alone favours paths that merely share generic words (card,
// book, game) with the item; these fixed adjustments reward paths of the
// item's product type and push back the ones that contradict it.

#include <algorithm>
#include <array>
#include <initializer_list>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryFitFeatures.h"

namespace quendral {

namespace {

using EbayCategoryCandidateCoordinator::normalizedComparableString;
using EbayCategoryCandidateCoordinator::normalizedTokens;
using EvidencePhrases = std::initializer_list<std::string_view>;

const EvidencePhrases evidenceCardIdentityPhrases = {"card number", "player athlete", "professional grader"};
const EvidencePhrases evidenceCardBrandPhrases = {"topps",   "panini", "upper deck", "bowman", "fleer",
                                                  "donruss", "hoops",  "prizm",      "select", "mosaic",
                                                  "finest",  "skybox", "o pee chee"};
const EvidencePhrases evidenceTradingCardPhrases = {"sports trading card", "sport trading card", "trading card",
                                                    "base card",           "rookie card",        "insert card"};
const EvidencePhrases evidenceSingleCardPhrases = {"single card",   "base card",    "rookie card", "insert card",
                                                   "parallel card", "raw ungraded", "card number"};
const EvidencePhrases evidenceVideoGamePhrases = {"nintendo",   "playstation",    "xbox",
                                                  "video game", "game cartridge", "game disc"};
const EvidencePhrases evidenceBoardGamePhrases = {"board game", "boardgame", "tabletop game", "strategy board game",
                                                  "fantasy flight games"};
const EvidencePhrases evidenceSealedPhrases = {
    "booster box",   "booster pack",   "blaster box", "card deck",    "card lot",         "cards deck", "complete set",
    "deck of cards", "factory set",    "hobby box",   "lot of cards", "mega box",         "sealed box", "sealed pack",
    "starter deck",  "structure deck", "tarot deck",  "team set",     "trading card set", "wax box",    "wax pack"};
const EvidencePhrases evidenceISBNPhrases = {"international standard book number"};
const EvidencePhrases evidenceComicPhrases = {"graphic novel", "comic book"};
const EvidencePhrases evidenceCollectibleCardGamePhrases = {
    "collectible card game", "magic the gathering", "mtg", "pokemon", "yugioh", "yu gi oh"};
const EvidencePhrases evidenceApparelPhrases = {"shoe size", "waist size", "sleeve length", "department", "mens",
                                                "womens",    "shirt",      "sneaker",       "shoe"};
const EvidencePhrases evidenceWearableMaskPhrases = {"rubber mask", "latex mask", "character mask", "wearable mask"};

const EvidencePhrases evidenceSportWords = {"basketball", "baseball",  "football", "hockey", "soccer", "golf",
                                            "racing",     "wrestling", "nba",      "nfl",    "mlb",    "nhl",
                                            "wnba",       "ufc",       "wwe",      "sport"};
const EvidencePhrases evidenceBookWords = {"book",    "novel",    "textbook",   "paperback", "hardcover",
                                           "manga",   "magazine", "manual",     "guidebook", "workbook",
                                           "artbook", "zine",     "publication"};
const EvidencePhrases fitSealedLeafWords = {"set", "deck", "pack", "box", "lot"};
const EvidencePhrases fitBookMismatchWords = {"card", "sporting", "metaphysical"};
const EvidencePhrases fitApparelPathWords = {"clothing", "shoe", "apparel", "sneaker"};
const EvidencePhrases fitVideoGameMismatchWords = {"card", "book", "metaphysical"};

// The phrases are written in comparable form already (lower-case words, single spaces).
bool containsAnyEvidencePhrase(std::string_view comparableText, EvidencePhrases phrases)
{
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](std::string_view phrase) { return comparableText.find(phrase) != std::string_view::npos; });
}

bool sharesEvidenceWord(const std::set<std::string>& tokens, EvidencePhrases words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return tokens.contains(std::string(word)); });
}

bool holdsEvidenceToken(const std::set<std::string>& tokens, std::string_view token)
{
    return tokens.contains(std::string(token));
}

bool containsEvidenceSeasonSignal(std::string_view raw)
{
    static const Regex season(R"(\b(19|20)\d{2}[-/]\d{2}\b)");
    static const Regex year(R"(\b(19|20)\d{2}\b)");
    return season.matches(raw) || year.matches(raw);
}

bool isSportsTradingCardSinglesCategoryPath(std::string_view comparablePath,
                                            const std::set<std::string>& categoryTokens)
{
    return text::contains(comparablePath, "sports trading cards trading card singles") ||
           (text::contains(comparablePath, "trading card singles") && holdsEvidenceToken(categoryTokens, "sport"));
}

bool isBoardGameCategoryPath(std::string_view comparablePath, const std::set<std::string>& categoryTokens)
{
    if (containsAnyEvidencePhrase(comparablePath,
                                  {"board traditional games", "board games", "games board traditional"})) {
        return true;
    }
    if (holdsEvidenceToken(categoryTokens, "board") && holdsEvidenceToken(categoryTokens, "game")) {
        return !containsAnyEvidencePhrase(comparablePath, {"electronic learning toys", "game cartridges"});
    }
    return false;
}

bool isCostumeAccessoryMaskCategoryPath(std::string_view comparablePath)
{
    return containsAnyEvidencePhrase(comparablePath,
                                     {"costumes reenactment theater accessories masks", "costume accessories masks"});
}

enum FitFeatureBit : std::uint32_t {
    fitSportsSinglesPath = 1u << 0,
    fitSportsTradingCards = 1u << 1,
    fitSealedCardPath = 1u << 2,
    fitMetaphysicalDeckPath = 1u << 3,
    fitFanApparelPath = 1u << 4,
    fitCollectibleCardGames = 1u << 5,
    fitCardGameSingles = 1u << 6,
    fitCardGameSealed = 1u << 7,
    fitSealedLeaf = 1u << 8,
    fitBoardGamePath = 1u << 9,
    fitGameMismatchPath = 1u << 10,
    fitBookToken = 1u << 11,
    fitBookOrMagazineToken = 1u << 12,
    fitBookMismatch = 1u << 13,
    fitApparelPath = 1u << 14,
    fitVideoGamePath = 1u << 15,
    fitVideoGameMismatch = 1u << 16,
    fitHolidayMasksPath = 1u << 17,
    fitCostumeMaskPath = 1u << 18,
    fitCostumeToken = 1u << 19,
    fitMaskToken = 1u << 20,
    fitLingeriePath = 1u << 21,
};

} // namespace

ItemEvidenceProfile::ItemEvidenceProfile(const std::vector<std::string>& signalPhrases)
{
    const std::string raw = text::join(signalPhrases, " ");
    normalizedText = normalizedComparableString(raw);
    const std::set<std::string> tokens = normalizedTokens(raw);
    const std::string& comparable = normalizedText;

    static const Regex cardNumberPattern(R"(#\s*[A-Za-z0-9]{1,5}\b)");
    const bool cardNumberMark = cardNumberPattern.matches(raw);
    const bool cardIdentity = containsAnyEvidencePhrase(comparable, evidenceCardIdentityPhrases);
    const bool cardBrand = containsAnyEvidencePhrase(comparable, evidenceCardBrandPhrases);
    const bool tradingCardPhrase = containsAnyEvidencePhrase(comparable, evidenceTradingCardPhrases);
    const bool singleCardPhrase = containsAnyEvidencePhrase(comparable, evidenceSingleCardPhrases);
    const bool videoGamePhrase = containsAnyEvidencePhrase(comparable, evidenceVideoGamePhrases);
    const bool sealedPhrase = containsAnyEvidencePhrase(comparable, evidenceSealedPhrases);
    const bool comicPhrase = containsAnyEvidencePhrase(comparable, evidenceComicPhrases);
    const bool collectibleCardGamePhrase = containsAnyEvidencePhrase(comparable, evidenceCollectibleCardGamePhrases);
    const bool apparelPhrase = containsAnyEvidencePhrase(comparable, evidenceApparelPhrases);
    const bool sportWordsPresent = sharesEvidenceWord(tokens, evidenceSportWords);
    const bool cardToken = holdsEvidenceToken(tokens, "card");
    const bool season = containsEvidenceSeasonSignal(raw);
    const bool boardGameEvidence = containsAnyEvidencePhrase(comparable, evidenceBoardGamePhrases) ||
                                   (holdsEvidenceToken(tokens, "board") && holdsEvidenceToken(tokens, "game") &&
                                    !holdsEvidenceToken(tokens, "skateboard"));
    const bool isbnEvidence = holdsEvidenceToken(tokens, "isbn") ||
                              containsAnyEvidencePhrase(comparable, evidenceISBNPhrases);
    const bool bookEvidence = sharesEvidenceWord(tokens, evidenceBookWords) || comicPhrase;
    const bool authorToken = holdsEvidenceToken(tokens, "author");
    const bool publisherToken = holdsEvidenceToken(tokens, "publisher");
    const bool maskEvidence = holdsEvidenceToken(tokens, "mask") &&
                              (holdsEvidenceToken(tokens, "costume") || holdsEvidenceToken(tokens, "halloween") ||
                               containsAnyEvidencePhrase(comparable, evidenceWearableMaskPhrases));

    const bool cardSignal = cardToken || tradingCardPhrase || (cardNumberMark && cardBrand);
    const bool singleMark = singleCardPhrase || cardNumberMark;
    const bool notSealed = singleMark || !sealedPhrase;
    const int sportsFacts = int(cardIdentity) + int(season) + int(sportWordsPresent) + int(cardBrand) + int(singleMark);

    sportsCardSingleSignal = cardSignal && sportsFacts >= 2 && notSealed;
    collectibleCardSingleSignal = cardSignal && collectibleCardGamePhrase && notSealed;
    sealedProductSignal = sealedPhrase;
    boardGameSignal = boardGameEvidence && !videoGamePhrase;
    isbnSignal = isbnEvidence;
    bookSignal = (bookEvidence || (authorToken && (publisherToken || isbnEvidence))) && !boardGameEvidence;
    apparelSignal = apparelPhrase;
    videoGameSignal = videoGamePhrase;
    costumeMaskSignal = maskEvidence;
}

namespace EbayCategoryCandidateCoordinator {

namespace detail {

CategoryFitFeatures categoryFitFeatures(std::string_view comparablePath, const std::set<std::string>& categoryTokens,
                                        const std::set<std::string>& leafTokens)
{
    const std::string_view np = comparablePath;
    const std::set<std::string>& tokens = categoryTokens;
    std::uint32_t bits = 0;
    const auto set = [&](FitFeatureBit bit, bool holds) {
        if (holds) bits |= bit;
    };
    set(fitSportsSinglesPath, isSportsTradingCardSinglesCategoryPath(np, tokens));
    set(fitSportsTradingCards, text::contains(np, "sports trading cards"));
    set(fitSealedCardPath,
        containsAnyEvidencePhrase(np, {"trading card sets", "sealed trading card", "sports trading card boxes"}));
    set(fitMetaphysicalDeckPath, containsAnyEvidencePhrase(np, {"metaphysical", "tarot", "cards decks"}));
    set(fitFanApparelPath, containsAnyEvidencePhrase(np, {"sporting goods team sports", "fan apparel"}));
    set(fitCollectibleCardGames, text::contains(np, "collectible card games"));
    set(fitCardGameSingles, containsAnyEvidencePhrase(np, {"individual cards", "singles"}));
    set(fitCardGameSealed, containsAnyEvidencePhrase(np, {"decks", "packs", "boxes", "sets"}));
    set(fitSealedLeaf, sharesEvidenceWord(leafTokens, fitSealedLeafWords));
    set(fitBoardGamePath, isBoardGameCategoryPath(np, tokens));
    set(fitGameMismatchPath,
        containsAnyEvidencePhrase(np, {"game cartridges", "game books", "electronic learning toys", "video games"}));
    set(fitBookToken, holdsEvidenceToken(tokens, "book"));
    set(fitBookOrMagazineToken, holdsEvidenceToken(tokens, "book") || holdsEvidenceToken(tokens, "magazine"));
    set(fitBookMismatch, sharesEvidenceWord(tokens, fitBookMismatchWords));
    set(fitApparelPath, sharesEvidenceWord(tokens, fitApparelPathWords));
    set(fitVideoGamePath, holdsEvidenceToken(tokens, "video") && holdsEvidenceToken(tokens, "game"));
    set(fitVideoGameMismatch, sharesEvidenceWord(tokens, fitVideoGameMismatchWords));
    set(fitHolidayMasksPath, text::contains(np, "collectibles holiday seasonal masks"));
    set(fitCostumeMaskPath, isCostumeAccessoryMaskCategoryPath(np));
    set(fitCostumeToken, holdsEvidenceToken(tokens, "costume"));
    set(fitMaskToken, holdsEvidenceToken(tokens, "mask"));
    set(fitLingeriePath, text::contains(np, "lingerie"));
    return {bits};
}

bool hasAnyFitSignal(const ItemEvidenceProfile& profile)
{
    return profile.sportsCardSingleSignal || profile.collectibleCardSingleSignal || profile.sealedProductSignal ||
           profile.boardGameSignal || profile.isbnSignal || profile.bookSignal || profile.apparelSignal ||
           profile.videoGameSignal || profile.costumeMaskSignal;
}

double categoryFitAdjustment(CategoryFitFeatures features, const ItemEvidenceProfile& profile)
{
    const auto has = [&](FitFeatureBit bit) { return (features.bits & bit) != 0; };
    double adjustment = 0.0;
    if (profile.sportsCardSingleSignal) {
        if (has(fitSportsSinglesPath)) {
            adjustment += 7.0;
        } else if (has(fitSportsTradingCards)) {
            adjustment += 1.6;
        }
        if (has(fitSealedCardPath)) adjustment += profile.sealedProductSignal ? 1.0 : -4.0;
        if (has(fitMetaphysicalDeckPath)) adjustment -= 8.0;
        if (has(fitFanApparelPath)) adjustment -= 5.0;
    }
    if (profile.collectibleCardSingleSignal) {
        if (has(fitCollectibleCardGames) && has(fitCardGameSingles)) {
            adjustment += 6.5;
        } else if (has(fitCollectibleCardGames)) {
            adjustment += 1.2;
        }
        if (has(fitCardGameSealed)) adjustment += profile.sealedProductSignal ? 1.0 : -3.0;
    }
    if (profile.sealedProductSignal) adjustment += has(fitSealedLeaf) ? 2.0 : -1.5;
    if (profile.boardGameSignal) {
        if (has(fitBoardGamePath)) {
            adjustment += 8.0;
        } else if (has(fitGameMismatchPath)) {
            adjustment -= 7.0;
        } else if (has(fitBookToken)) {
            adjustment -= 3.5;
        }
    }
    if (profile.bookSignal) {
        if (has(fitBookOrMagazineToken)) {
            adjustment += 5.0;
        } else if (has(fitBookMismatch)) {
            adjustment -= 3.0;
        } else {
            adjustment -= 1.0;
        }
    } else if (profile.isbnSignal && has(fitBookToken)) {
        adjustment -= profile.boardGameSignal ? 2.5 : 0.6;
    }
    if (profile.apparelSignal) adjustment += has(fitApparelPath) ? 3.5 : -1.2;
    if (profile.videoGameSignal) {
        if (has(fitVideoGamePath)) {
            adjustment += 4.5;
        } else if (has(fitVideoGameMismatch)) {
            adjustment -= 2.5;
        } else {
            adjustment -= 0.8;
        }
    }
    if (profile.costumeMaskSignal) {
        if (has(fitHolidayMasksPath)) {
            adjustment += 14.0;
        } else if (has(fitCostumeMaskPath)) {
            adjustment += 12.0;
        } else if (has(fitCostumeToken)) {
            adjustment += 3.0;
        } else if (has(fitMaskToken)) {
            adjustment -= 1.5;
        } else {
            adjustment -= 6.0;
        }
        if (has(fitLingeriePath)) adjustment -= 8.0;
    }
    return adjustment;
}

} // namespace detail

double categoryFitAdjustment(std::string_view categoryPath, const std::set<std::string>& categoryTokens,
                             const std::set<std::string>& leafTokens, const ItemEvidenceProfile& evidenceProfile)
{
    if (!detail::hasAnyFitSignal(evidenceProfile)) return 0.0;
    const std::string np = normalizedComparableString(categoryPath);
    return detail::categoryFitAdjustment(detail::categoryFitFeatures(np, categoryTokens, leafTokens), evidenceProfile);
}

std::optional<std::string> semanticFallbackCategoryPath(std::string_view selectedPath,
                                                        std::string_view itemEvidenceText,
                                                        const std::vector<std::string>& candidatePaths)
{
    const ItemEvidenceProfile profile({std::string(itemEvidenceText)});
    if (!profile.costumeMaskSignal) return std::nullopt;
    const std::string selected = normalizedComparableString(selectedPath);
    if (text::contains(selected, "collectibles holiday seasonal masks") ||
        isCostumeAccessoryMaskCategoryPath(selected)) {
        return std::nullopt;
    }
    for (const std::string& candidate : candidatePaths) {
        if (containsAnyEvidencePhrase(normalizedComparableString(candidate),
                                      {"collectibles holiday seasonal masks",
                                       "costumes reenactment theater accessories masks",
                                       "costume accessories masks"})) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace EbayCategoryCandidateCoordinator
} // namespace quendral
