#pragma once
// The run options of the run setup form and how each is chosen: the
// description detail level (Draft Builder), the Fast ID mode (Fast ID), the
// photos per group and the category suggestions switch; and the eBay
// Category field of the category defaults with the lines under it (the
// metadata refresh, the setup files of the chosen category). A choice hands
// back the option's stored value; each value maps it onto its own cases by
// walking them in order and ignores a value it does not recognise. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"

namespace quendral::RunSetupRunOptionRules {

// --- Category suggestions (Fast ID) ------------------------------------------------

inline constexpr std::string_view categorySuggestionsTitle = "Suggest eBay category";
inline constexpr std::string_view categorySuggestionsBadge = "Optional";
inline constexpr std::string_view categorySuggestionsWarning =
    "Turning this on makes an additional AI request and increases token cost.";
/// "On" or "Off" beside the switch.
std::string_view categorySuggestionsStateText(bool enabled);

// --- Description detail (Draft Builder) -----------------------------------------------

inline constexpr std::string_view descriptionDetailTitle = "Detail level";
inline constexpr std::string_view descriptionDetailPlaceholder = "Choose description detail";
/// Concise, Standard, Detailed: each its id and display name.
const std::vector<SearchableSelectionOption>& descriptionDetailOptions();
/// The level whose raw value is exactly `value`; none for any other text.
std::optional<ListingDescriptionDetailLevel> descriptionDetailLevelForChoice(std::string_view value);

// --- Fast ID mode (Fast ID) ------------------------------------------------------------

inline constexpr std::string_view fastIdentificationModeTitle = "Mode";
inline constexpr std::string_view fastIdentificationModePlaceholder = "Choose Fast ID mode";
/// Economy, then "Standard — Recommended" (the closed box reads Standard).
const std::vector<SearchableSelectionOption>& fastIdentificationModeOptions();
/// The mode whose raw value is exactly `value`; none for any other text.
std::optional<FastIdentificationMode> fastIdentificationModeForChoice(std::string_view value);

// --- Photos per group (both presets) ---------------------------------------------------

inline constexpr std::string_view photosPerGroupTitle = "Mode";
inline constexpr std::string_view photosPerGroupPlaceholder = "Choose photos per group";
/// Its own key: the Fast ID mode field carries the same title and shows beside it.
inline constexpr std::string_view photosPerGroupDropdownKey = "selection|photospergroup";
/// Shown under the field for the Draft Builder preset only.
inline constexpr std::string_view photosPerGroupHelp =
    "Custom keeps the standard manual group builder. Choosing 1-12 builds locked groups automatically from the "
    "sorted photo library.";
/// "Custom", then 1 to 12: value and label both the display name.
const std::vector<SearchableSelectionOption>& photosPerGroupOptions();
/// The first option whose display name equals `value` ignoring case; the
/// text is not trimmed, so " 4" selects nothing.
std::optional<RunPhotosPerRowOption> photosPerGroupForChoice(std::string_view value);
/// Whether the preset shows the help line under the field.
bool showsPhotosPerGroupHelp(RunPresetID preset);

// --- eBay Category field (Draft Builder's category defaults) ---------------------------

/// What the picker field is given.
struct CategoryField {
    std::string title;
    std::string placeholder;
    bool isLocked = false;
    std::string lockedMessage;
    /// Whether the field offers "Clear" (shown only while a category is chosen).
    bool canClear = false;

    friend bool operator==(const CategoryField&, const CategoryField&) = default;
};
/// Locked for a preset fixed to one category (no clear), or when no local
/// category has an id (clear still offered for a chosen one).
CategoryField categoryField(bool fixedCategory, std::string_view workflowName, bool hasAvailableCategories);

inline constexpr std::string_view categoryMetadataLoadingText = "Loading category defaults from taxonomy...";
/// The line under the field: the loading row while a refresh runs (it
/// replaces the status), else the status as stored when it is not blank, else nothing.
struct CategoryMetadataRefreshLine {
    bool showsLoading = false;
    std::string statusText;

    friend bool operator==(const CategoryMetadataRefreshLine&, const CategoryMetadataRefreshLine&) = default;
};
CategoryMetadataRefreshLine categoryMetadataRefreshLine(bool isRefreshing,
                                                        const std::optional<std::string>& statusMessage);

/// "Setup files: " and the layers' names joined by " -> " for two layers or
/// more, else "Setup file: " and the selected context's name; none without a composition.
std::optional<std::string> setupFileLine(const std::optional<ResolvedRunContextComposition>& composition);

// --- Category defaults ----------------------------------------------------------------

/// What eBay would refuse of a category default's value as it stands, as
/// readiness states it on every draft of the run, followed by what the
/// seller can do in the setup's field: pick a shorter listed value (when one
/// fits) or clear it. "" when the value fits or the setup's category does
/// not describe the field. The value reaches the drafts whole either way.
std::string categoryDefaultValueNote(std::string_view fieldName, std::string_view value,
                                     const DraftCategoryEditMetadata& categoryMetadata);

} // namespace quendral::RunSetupRunOptionRules
