/*
 * Turns stored run setup templates into what a picker shows. Listing folds the query, builds a
 * sort key for each stored template, keeps the indices that pass the filter and the search, sorts
 * those indices and copies the templates out. Keys and indices are positions in the one vector
 * passed in, so they mean nothing for another list or after that list changes. The summary lines
 * serve both display and search. Nothing here is shared between calls; a timestamp labeler alone
 * carries state, fixed when it is built.
 */
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplatePickerRules.h"

#include <algorithm>

#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupTemplatePickerRules {

namespace {

// The recent order and the timestamp label both take their date from here, so the list is ordered
// by the very date it shows.
Date templatePickerRecentDate(const RunSetupTemplate& runSetupTemplate)
{
    return runSetupTemplate.lastUsedAt.value_or(runSetupTemplate.updatedAt);
}

std::string templatePickerLocaleID(std::string_view localeID)
{
    return localeID.empty() ? locale::currentLocale() : std::string(localeID);
}

} // namespace

std::string runSetupConfigurationPrimarySummary(const RunSessionConfiguration& configuration)
{
    const RunPresetDefinition& preset = runPresetDefinition(configuration.presetID);
    // Returns before the category is looked at, so a category stored with such a setup is neither
    // shown here nor found by a search.
    if (preset.id == RunPresetID::fastItemIdentification) return preset.workflowName + " setup";
    // Both category values are trimmed before the empty test, so one of spaces only counts as
    // missing: path "  " with ID " 123 " gives "eBay category 123".
    std::string path = text::trimmed(configuration.preferredCategoryPath);
    if (!path.empty()) return path;
    const std::string categoryID = text::trimmed(configuration.preferredCategoryID);
    if (!categoryID.empty()) return "eBay category " + categoryID;
    return "No fixed category defaults";
}

std::string runSetupConfigurationSecondarySummary(const RunSessionConfiguration& configuration)
{
    std::vector<std::string> parts;
    // An option without a fixed count reads as manual grouping; only `one` takes the singular
    // wording.
    if (fixedPhotoCount(configuration.photosPerRowOption)) {
        const bool onePhoto = configuration.photosPerRowOption == RunPhotosPerRowOption::one;
        parts.push_back(std::string(displayName(configuration.photosPerRowOption)) +
                        (onePhoto ? " photo per group" : " photos per group"));
    } else {
        parts.emplace_back("Manual grouping");
    }
    const bool isFastID = configuration.presetID == RunPresetID::fastItemIdentification;
    if (!isFastID) {
        parts.push_back("Descriptions: " + std::string(displayName(configuration.listingDescriptionDetailLevel)));
    } else {
        parts.push_back("Mode: " + std::string(displayName(configuration.fastIdentificationMode)));
    }
    // Shown only when the setup overrides the provider, so a line without an "AI:" part means no
    // override is stored.
    if (configuration.llmProviderOverride) {
        parts.push_back("AI: " + std::string(apiProviderName(*configuration.llmProviderOverride)));
    }
    if (isFastID) {
        parts.emplace_back(configuration.categorySuggestionsEnabled ? "Category suggestions on"
                                                                    : "Category suggestions off");
    }
    // The two maps are counted apart, so a field name present in both counts twice: two known
    // values and one draft value give three saved defaults.
    const std::size_t savedDefaults = configuration.knownFieldValuesByFieldName.size() +
                                      configuration.defaultDraftFieldValuesByFieldName.size();
    parts.push_back(savedDefaults > 0 ? text::counted(savedDefaults, "saved default", "saved defaults")
                                      : "No saved defaults");
    parts.emplace_back(text::isBlank(configuration.additionalInstructions) ? "No extra instructions"
                                                                           : "Custom instructions");
    // The joined line is also searched, so changing any wording above changes what a query finds;
    // "custom" now finds setups with extra instructions.
    return text::join(parts, " \u2022 ");
}

// These texts must be folded the same way as the query, or letters differing only in case or
// accents would stop matching.
SearchTexts searchTexts(const RunSetupTemplate& runSetupTemplate)
{
    return {
        .name = text::folded(runSetupTemplate.name),
        .primarySummary = text::folded(runSetupConfigurationPrimarySummary(runSetupTemplate.configuration)),
        .secondarySummary = text::folded(runSetupConfigurationSecondarySummary(runSetupTemplate.configuration)),
    };
}

std::string foldedQuery(std::string_view searchText) { return text::folded(text::trimmed(searchText)); }

// Expects `texts` built from this same template and a query already through foldedQuery(); neither
// is checked. Each text is searched by itself, so a query cannot match across the end of the name
// and the start of a summary.
bool isListed(const RunSetupTemplate& runSetupTemplate, const SearchTexts& texts,
              const std::optional<RunPresetID>& presetFilter, std::string_view foldedQuery)
{
    if (presetFilter && runSetupTemplate.presetID() != *presetFilter) return false;
    if (foldedQuery.empty()) return true;
    return text::contains(texts.name, foldedQuery) || text::contains(texts.primarySummary, foldedQuery) ||
           text::contains(texts.secondarySummary, foldedQuery);
}

std::vector<SortKey> sortKeys(const std::vector<RunSetupTemplate>& templates)
{
    std::vector<std::string> names;
    names.reserve(templates.size());
    for (const RunSetupTemplate& runSetupTemplate : templates) names.push_back(runSetupTemplate.name);
    // Holds indices into `names` in collation order, not ranks; the loop below turns them into
    // ranks.
    const std::vector<std::size_t> order = text::localizedCaseInsensitiveOrder(names);

    std::vector<SortKey> keys(templates.size());
    std::size_t rank = 0;
    for (std::size_t position = 0; position < order.size(); ++position) {
        const std::size_t index = order[position];
        // The rank grows only when a name differs from the one before it. For "beta", "Alpha",
        // "alpha" the two spellings of alpha share rank 0 and beta gets rank 1.
        if (position > 0 && text::localizedCaseInsensitiveCompare(names[order[position - 1]], names[index]) != 0) {
            ++rank;
        }
        // Stored by template index rather than sorted position, which keeps `keys[i]` the key of
        // `templates[i]`.
        keys[index] = {
            .recentDate = templatePickerRecentDate(templates[index]),
            .isPinned = templates[index].isPinned,
            .nameRank = rank,
            .storeIndex = index,
        };
    }
    return keys;
}

// The store index is the last resort because std::sort does not keep equal elements in order; with
// it no two templates of a list tie. The `name` case has no test of its own and goes straight to
// the shared name comparison.
bool sortsBefore(const SortKey& a, const SortKey& b, RunSetupTemplatePickerSortOption option)
{
    switch (option) {
    case RunSetupTemplatePickerSortOption::recent:
        if (a.recentDate != b.recentDate) return a.recentDate > b.recentDate;
        break;
    case RunSetupTemplatePickerSortOption::pinned:
        if (a.isPinned != b.isPinned) return a.isPinned;
        break;
    case RunSetupTemplatePickerSortOption::name: break;
    }
    if (a.nameRank != b.nameRank) return a.nameRank < b.nameRank;
    return a.storeIndex < b.storeIndex;
}

std::vector<RunSetupTemplate> filteredTemplates(const std::vector<RunSetupTemplate>& templates,
                                                const std::optional<RunPresetID>& presetFilter,
                                                std::string_view searchText, RunSetupTemplatePickerSortOption option)
{
    const std::string query = foldedQuery(searchText);
    // Built for the whole list, hidden templates included, so that an index in `listed` also
    // addresses its key.
    const std::vector<SortKey> keys = sortKeys(templates);
    std::vector<std::size_t> listed;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        if (isListed(templates[index], searchTexts(templates[index]), presetFilter, query)) listed.push_back(index);
    }
    // Sorting indices leaves the templates unmoved; each listed one is copied just once, below.
    std::sort(listed.begin(), listed.end(),
              [&](std::size_t a, std::size_t b) { return sortsBefore(keys[a], keys[b], option); });
    std::vector<RunSetupTemplate> result;
    result.reserve(listed.size());
    for (const std::size_t index : listed) result.push_back(templates[index]);
    return result;
}

// The zone is kept as an owned string because each later call needs it, when the caller's view may
// be gone. In the patterns, "j" asks for the locale's own hour style, 12 or 24 hours.
TimestampLabeler::TimestampLabeler(Date now, std::string_view localeID, std::string_view timeZoneID)
    : now_(now),
      timeZoneID_(timeZoneID),
      time_(locale::bestDatePattern("jmm", templatePickerLocaleID(localeID)), templatePickerLocaleID(localeID),
            timeZoneID),
      day_(locale::bestDatePattern("yMMMd", templatePickerLocaleID(localeID)), templatePickerLocaleID(localeID),
           timeZoneID)
{
}

std::string TimestampLabeler::operator()(const RunSetupTemplate& runSetupTemplate) const
{
    const Date date = templatePickerRecentDate(runSetupTemplate);
    // The day test and the formatters use the same zone, so label and day agree. With now at
    // 00:30, a use at 23:50 the evening before shows its date, not its time. `now_` never
    // advances, so a labeler kept past midnight still compares with the old day.
    return date::isSameDay(date, now_, timeZoneID_) ? time_(date) : day_(date);
}

std::string templatePickerTimestampLabel(const RunSetupTemplate& runSetupTemplate, Date now, std::string_view localeID,
                                         std::string_view timeZoneID)
{
    return TimestampLabeler(now, localeID, timeZoneID)(runSetupTemplate);
}

std::optional<Uuid> keptSelection(const std::optional<Uuid>& selected, const std::vector<Uuid>& visibleIDs)
{
    if (selected && std::find(visibleIDs.begin(), visibleIDs.end(), *selected) != visibleIDs.end()) return selected;
    if (visibleIDs.empty()) return std::nullopt;
    return visibleIDs.front();
}

std::optional<Uuid> selectionAfterDelete(const std::optional<Uuid>& selected, const Uuid& deletedID,
                                         const std::vector<Uuid>& visibleIDs)
{
    // An empty selection equals no ID and is returned as it is. A selection that stays is not
    // checked against the visible list; keptSelection() does that.
    if (selected != deletedID) return selected;
    // Skipping the deleted ID lets `visibleIDs` be the list from before or after the deletion.
    const auto next = std::find_if(visibleIDs.begin(), visibleIDs.end(),
                                   [&](const Uuid& id) { return id != deletedID; });
    if (next == visibleIDs.end()) return std::nullopt;
    return *next;
}

std::string title(const std::optional<RunPresetID>& presetFilter)
{
    if (!presetFilter) return "Use Template";
    return runPresetDefinition(*presetFilter).workflowName + " Templates";
}

EmptyState emptyState(bool storeHasTemplates)
{
    if (storeHasTemplates) return {"No templates match your search.", "Try a different search term or sort order."};
    return {"No saved templates yet.", "Save a workflow template from the setup sheet and it will show up here."};
}

std::string deleteAlertMessage(std::string_view templateName)
{
    return "This permanently removes the saved workflow template \"" + std::string(templateName) + "\".";
}

} // namespace quendral::RunSetupTemplatePickerRules
