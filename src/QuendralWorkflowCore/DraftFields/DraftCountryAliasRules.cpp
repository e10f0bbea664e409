#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <set>

#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

// The country names a code or short name stands for, for aspects that list countries.

namespace quendral::DraftCategoryFieldValueRules {

std::vector<std::string> draftAspectAliasCandidates(std::string_view textValue)
{
    const std::string trimmedText = text::trimmed(textValue);
    // Only the letters count below, so a question or a denial must be read first: "UK?" names no country.
    if (trimmedText.empty() || !PhraseDenial(trimmedText).deniedSpans().empty()) return {};
    std::u32string letters;
    for (const char32_t codePoint : text::codePoints(text::uppercased(trimmedText))) {
        if (text::isLetter(codePoint)) letters.push_back(codePoint);
    }
    const std::string aliasKey = text::fromCodePoints(letters);
    if (aliasKey.empty()) return {};
    std::vector<std::string> candidates;
    if (letters.size() == 2) {
        const std::vector<std::string> regionCodes = locale::isoRegionCodes();
        const auto region = std::find_if(regionCodes.begin(), regionCodes.end(), [&aliasKey](const std::string& code) {
            return text::equalsCaseInsensitive(code, aliasKey);
        });
        if (region != regionCodes.end()) {
            std::string name = locale::regionDisplayName(*region, "en_US_POSIX");
            if (!name.empty()) candidates.push_back(std::move(name));
        }
    }
    // Sellers and models write countries the short way; categories list them in full.
    static const std::map<std::string, std::vector<std::string>, std::less<>> countryAliases = {
        {"USA", {"United States", "United States of America"}},
        {"UNITEDSTATESOFAMERICA", {"United States", "United States of America"}},
        {"UK", {"United Kingdom"}},
        {"GB", {"United Kingdom"}},
        {"GREATBRITAIN", {"United Kingdom"}},
        {"UAE", {"United Arab Emirates"}},
    };
    if (const auto aliases = countryAliases.find(aliasKey); aliases != countryAliases.end()) {
        candidates.insert(candidates.end(), aliases->second.begin(), aliases->second.end());
    }
    std::vector<std::string> distinct;
    std::set<std::string> seenKeys;
    for (std::string& candidate : candidates) {
        const std::string candidateKey = normalizedEbayFieldKey(candidate);
        if (candidateKey.empty() || !seenKeys.insert(candidateKey).second) continue;
        distinct.push_back(std::move(candidate));
    }
    return distinct;
}

} // namespace quendral::DraftCategoryFieldValueRules
