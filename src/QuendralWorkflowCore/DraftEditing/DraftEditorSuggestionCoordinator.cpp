#include "QuendralWorkflowCore/DraftEditing/DraftEditorSuggestionCoordinator.h"

#include <algorithm>
#include <set>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftEditorSuggestionCoordinator {

std::string caseInsensitiveSearchForm(std::string_view text) { return text::nfc(text::folded(text, true, false)); }

bool searchFormRulesOutMismatches()
{
    const std::string current = locale::currentLocale();
    return !(text::startsWith(current, "tr") || text::startsWith(current, "az"));
}

PreparedOptions::PreparedOptions(const std::vector<std::string>& options)
{
    entries_.reserve(options.size());
    std::set<std::string> seenLowercased;
    for (const std::string& option : options) {
        Entry entry;
        entry.trimmed = text::trimmed(option);
        if (!entry.trimmed.empty()) {
            entry.key = normalizedListingFieldKey(entry.trimmed);
            entry.searchForm = caseInsensitiveSearchForm(entry.trimmed);
            // Of several spellings that differ only in case, the first stands for all.
            entry.isFirstOfItsCase = seenLowercased.insert(text::lowercased(entry.trimmed)).second;
        }
        entries_.push_back(std::move(entry));
    }
}

std::vector<std::string> filteredOptions(const std::vector<std::string>& options, std::string_view query, int limit)
{
    if (limit < 1) return {};
    return filteredOptions(PreparedOptions(options), query, limit);
}

std::vector<std::string> filteredOptions(const PreparedOptions& options, std::string_view query, int limit)
{
    return shownOptions(options, query, limit).values;
}

ShownOptions shownOptions(const PreparedOptions& options, std::string_view query, int limit)
{
    if (limit < 1) return {};
    const auto cap = static_cast<std::size_t>(limit);
    const std::string wanted = text::trimmed(query);
    const std::string wantedKey = normalizedListingFieldKey(wanted);
    ShownOptions shown;
    std::vector<std::string>& result = shown.values;
    result.reserve(std::min(options.rawCount(), cap));
    std::optional<std::string> exactMatch;
    const std::string wantedForm = wanted.empty() ? std::string() : caseInsensitiveSearchForm(wanted);
    const bool prefilterContainment = searchFormRulesOutMismatches();
    for (const PreparedOptions::Entry& entry : options.entries()) {
        if (!entry.isFirstOfItsCase) continue;
        if (!wanted.empty()) {
            // Texts equal ignoring case have equal search forms.
            if (entry.searchForm == wantedForm && text::equalsCaseInsensitive(entry.trimmed, wanted)) {
                exactMatch = entry.trimmed;
                continue;
            }
            // A value whose search form does not hold the query's cannot contain it.
            const bool contained = (!prefilterContainment || text::contains(entry.searchForm, wantedForm)) &&
                                   text::localizedCaseInsensitiveContains(entry.trimmed, wanted);
            const bool matches = contained || (!wantedKey.empty() && text::contains(entry.key, wantedKey));
            if (!matches) continue;
        }
        if (result.size() == cap) {
            shown.isCut = true;
            // Without a query nothing further can change what is shown.
            if (wanted.empty()) break;
            continue;
        }
        result.push_back(entry.trimmed);
    }
    if (!exactMatch) return shown;
    std::erase_if(result, [&](const std::string& value) { return text::equalsCaseInsensitive(value, *exactMatch); });
    result.insert(result.begin(), *exactMatch);
    if (result.size() > cap) {
        result.resize(cap);
        shown.isCut = true;
    }
    return shown;
}

std::optional<std::string> matchingOption(const std::vector<std::string>& options, std::string_view query)
{
    if (text::isBlank(query)) return std::nullopt;
    return matchingOption(PreparedOptions(options), query);
}

std::optional<std::string> matchingOption(const PreparedOptions& options, std::string_view query)
{
    const std::string wanted = text::trimmed(query);
    if (wanted.empty()) return std::nullopt;
    const std::string wantedForm = caseInsensitiveSearchForm(wanted);
    const auto& entries = options.entries();
    // Texts equal ignoring case have equal search forms.
    const auto index = sellerSpelledEntryIndex(
        wanted, {.count = entries.size(),
                 .text = [&](std::size_t i) -> std::string_view { return entries[i].trimmed; },
                 .mayEqualIgnoringCase = [&](std::size_t i) { return entries[i].searchForm == wantedForm; },
                 .listingKey = [&](std::size_t i) -> std::string_view { return entries[i].key; }});
    if (!index) return std::nullopt;
    return entries[*index].trimmed;
}

} // namespace quendral::DraftEditorSuggestionCoordinator
