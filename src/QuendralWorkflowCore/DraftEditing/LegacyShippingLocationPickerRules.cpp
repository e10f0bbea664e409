/*
 * Works out the picker's options, ticks, search results and new text from the caller's location
 * text. The constructor fixes the bounded catalog and its search tokens, and no later call changes
 * them; the rest is computed per call. Text is read through selection and written through
 * writtenText, both of which normalise for the same purpose. Chosen values outside the bounded
 * catalog are added as extra options, so they can still be seen and unticked. Callers store the
 * text that toggle or removeValue returns, since the object does not remember it.
 */
#include "QuendralWorkflowCore/DraftEditing/LegacyShippingLocationPickerRules.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral {

LegacyShippingLocationPickerRules::LegacyShippingLocationPickerRules(Purpose purpose,
                                                                     std::vector<std::string> listingShipToLocations)
    : purpose_(purpose), listingShipToLocations_(std::move(listingShipToLocations))
{
    const auto& catalog = EbayLegacyShippingLocationCatalog::options(purpose_);
    // The parameter was moved into the member, so only the member may be read here.
    if (purpose_ == Purpose::exclude || listingShipToLocations_.empty()) {
        baseOptions_ = catalog;
    } else {
        for (const auto& option : catalog) {
            if (EbayLegacyShippingLocationCatalog::isServiceShipToLocation(option.code, listingShipToLocations_))
                baseOptions_.push_back(option);
        }
    }
    // baseKeys_[i] belongs to baseOptions_[i], so the keys are built after the filtering is done.
    // filteredOptions relies on equal length and order.
    baseKeys_.reserve(baseOptions_.size());
    for (const auto& option : baseOptions_) baseKeys_.push_back(searchKeys(option));
}

std::string LegacyShippingLocationPickerRules::normalizedLocationLookupToken(std::string_view value)
{
    return EbayLegacyShippingLocationCatalog::normalizedLookupToken(value);
}

std::string LegacyShippingLocationPickerRules::selectedCountText(std::size_t count)
{
    return std::to_string(count) + " selected";
}

std::string LegacyShippingLocationPickerRules::fieldCountText(std::size_t count)
{
    return count == 0 ? std::string("No locations selected") : selectedCountText(count);
}

std::vector<std::string> LegacyShippingLocationPickerRules::selection(std::string_view text) const
{
    // The parameter named text does not hide the namespace, because a name before "::" is looked
    // up among namespaces and types, not variables.
    return EbayLegacyShippingLocationCatalog::normalizedValues(text::lines(text), purpose_);
}

std::string LegacyShippingLocationPickerRules::writtenText(const std::vector<std::string>& values) const
{
    return text::join(EbayLegacyShippingLocationCatalog::normalizedValues(values, purpose_), "\n");
}

std::vector<LegacyShippingLocationPickerRules::Option> LegacyShippingLocationPickerRules::extraOptions(
    const std::vector<std::string>& values) const
{
    std::vector<Option> extras;
    for (const auto& value : values) {
        // The test runs against the bounded catalog, so a chosen location that the listing's
        // coverage leaves out also becomes an extra option.
        const bool offered = std::any_of(baseOptions_.begin(), baseOptions_.end(), [&](const Option& option) {
            return text::equalsCaseInsensitive(option.code, value);
        });
        if (offered) continue;
        extras.push_back(Option{value, EbayLegacyShippingLocationCatalog::pickerLabel(value, purpose_),
                                std::string(currentSelectionGroup), false});
    }
    return extras;
}

std::vector<LegacyShippingLocationPickerRules::Option> LegacyShippingLocationPickerRules::allOptions(
    std::string_view text) const
{
    std::vector<Option> all = extraOptions(selection(text));
    // The extras go first, which makes "Current selection" the first group when the options are
    // grouped.
    all.insert(all.end(), baseOptions_.begin(), baseOptions_.end());
    return all;
}

LegacyShippingLocationPickerRules::SearchKeys LegacyShippingLocationPickerRules::searchKeys(const Option& option)
{
    return SearchKeys{normalizedLocationLookupToken(option.code), normalizedLocationLookupToken(option.label),
                      normalizedLocationLookupToken(option.displayLabel())};
}

bool LegacyShippingLocationPickerRules::matches(const Option& option, const SearchKeys& keys, std::string_view query,
                                                const std::string& queryToken)
{
    if (text::localizedCaseInsensitiveContains(option.code, query) ||
        text::localizedCaseInsensitiveContains(option.label, query) ||
        text::localizedCaseInsensitiveContains(option.group, query)) {
        return true;
    }
    // An empty token would be found in every option; a query of punctuation
    // alone matches through the texts above only.
    if (queryToken.empty()) return false;
    // Tokens let a query match across punctuation: "U-S" is not contained in "US", but its letters
    // are. The group has no token and matches by its text only.
    return keys.codeToken.find(queryToken) != std::string::npos ||
           keys.labelToken.find(queryToken) != std::string::npos ||
           keys.displayLabelToken.find(queryToken) != std::string::npos;
}

std::vector<LegacyShippingLocationPickerRules::Option> LegacyShippingLocationPickerRules::filteredOptions(
    std::string_view text, std::string_view searchText) const
{
    const std::string query = text::trimmed(searchText);
    // A search of spaces alone filters nothing.
    if (query.empty()) return allOptions(text);
    const std::string queryToken = normalizedLocationLookupToken(query);
    std::vector<Option> kept;
    // Extras depend on the text, so their tokens are made on each call, while the catalog's rows
    // use the stored ones.
    for (const auto& extra : extraOptions(selection(text))) {
        if (matches(extra, searchKeys(extra), query, queryToken)) kept.push_back(extra);
    }
    for (std::size_t index = 0; index < baseOptions_.size(); ++index) {
        if (matches(baseOptions_[index], baseKeys_[index], query, queryToken)) kept.push_back(baseOptions_[index]);
    }
    return kept;
}

std::vector<LegacyShippingLocationPickerRules::LocationOptionGroup> LegacyShippingLocationPickerRules::grouped(
    const std::vector<Option>& options)
{
    std::vector<LocationOptionGroup> groups;
    for (const auto& option : options) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const LocationOptionGroup& candidate) {
            return candidate.title == option.group;
        });
        // insert may move the vector's storage, so the iterator is taken from its result. Options
        // from groups A, B, A give A with two options and B with one; a group need not be
        // contiguous in the input.
        if (group == groups.end()) group = groups.insert(groups.end(), LocationOptionGroup{option.group, {}});
        group->options.push_back(option);
    }
    return groups;
}

std::vector<LegacyShippingLocationPickerRules::LocationOptionGroup>
LegacyShippingLocationPickerRules::groupedFilteredOptions(std::string_view text, std::string_view searchText) const
{
    return grouped(filteredOptions(text, searchText));
}

bool LegacyShippingLocationPickerRules::isSelected(std::string_view text, const Option& option) const
{
    // This reads the whole text again for each call; for a list of options, read the selection
    // once and use isSelectedIn.
    return isSelectedIn(selection(text), option);
}

bool LegacyShippingLocationPickerRules::isSelectedIn(const std::vector<std::string>& selection, const Option& option)
{
    return std::any_of(selection.begin(), selection.end(),
                       [&](const std::string& value) { return text::equalsCaseInsensitive(value, option.code); });
}

std::string LegacyShippingLocationPickerRules::toggle(std::string_view text, const Option& option) const
{
    auto values = selection(text);
    const auto before = values.size();
    std::erase_if(values, [&](const std::string& value) { return text::equalsCaseInsensitive(value, option.code); });
    // A smaller size means the option was ticked, so the tap ends as a removal. This has to come
    // before the exclusive test, or a ticked exclusive option could never be unticked.
    if (values.size() != before) return writtenText(values);
    if (option.isExclusive) return writtenText({option.code});

    // Exclusive choices are found by token among the offered options and dropped before the new
    // code joins. With exclusive E stored, tapping C gives C; with A and B stored and neither
    // exclusive, it gives A, B, C before normalising.
    std::unordered_set<std::string> exclusiveTokens;
    for (const auto& offered : allOptions(text)) {
        if (offered.isExclusive) exclusiveTokens.insert(normalizedLocationLookupToken(offered.code));
    }
    std::erase_if(values, [&](const std::string& value) {
        return exclusiveTokens.count(normalizedLocationLookupToken(value)) > 0;
    });
    values.push_back(option.code);
    return writtenText(values);
}

std::string LegacyShippingLocationPickerRules::removeValue(std::string_view text, std::string_view code) const
{
    auto values = selection(text);
    // Unlike toggle, this never adds: a code that is not in the text leaves the values as they
    // were, and they are still written back normalised.
    std::erase_if(values, [&](const std::string& value) { return text::equalsCaseInsensitive(value, code); });
    return writtenText(values);
}

std::string LegacyShippingLocationPickerRules::selectedSummary(std::string_view text,
                                                               std::string_view placeholder) const
{
    std::vector<std::string> labels;
    for (const auto& value : selection(text))
        labels.push_back(EbayLegacyShippingLocationCatalog::pickerLabel(value, purpose_));
    if (labels.empty()) return std::string(placeholder);
    if (labels.size() <= 2) return text::join(labels, ", ");
    // At least three labels reach this line, so the subtraction cannot wrap below zero. Five
    // labels show the first two and " + 3 more".
    return labels[0] + ", " + labels[1] + " + " + std::to_string(labels.size() - 2) + " more";
}

} // namespace quendral
