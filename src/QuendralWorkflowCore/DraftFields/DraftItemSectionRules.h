#pragma once
// The upper half of the listing editor, as rows: which item specifics show in
// the Required, Recommended, Optional and Custom groups and how each is
// edited (text box or list of eBay's values, limit, placeholder, lock, clear
// button), which condition rows show (the root condition, its description or
// the descriptors the condition brings, in the rules' order), and the texts
// and limits of the title, SKU, description and category rows. The editors
// rebuild the rows from the draft's working snapshot after every edit; rows
// point into the category's and the condition's metadata instead of copying
// their allowed values. Pure.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftConditionFields/ConditionDrivenFieldRules.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftFieldGroupingCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"

namespace quendral::DraftItemSectionRules {

// Limits in user-perceived characters: the title, custom label and
// condition description take what eBay takes, the limits the upload judges by.
inline constexpr int titleMaxLength = static_cast<int>(ListingTextLimits::titleMaxLength);
inline constexpr int skuMaxLength = static_cast<int>(ListingTextLimits::skuMaxLength);
inline constexpr int conditionDescriptionMaxLength = static_cast<int>(ListingTextLimits::conditionDescriptionMaxLength);
/// The saved-draft and draft-queue editors.
inline constexpr int draftDescriptionMaxLength = 4000;
/// The live listing editor.
inline constexpr int liveListingDescriptionMaxLength = 500000;
inline constexpr int customItemSpecificValueMaxLength = 800;

/// Said under a field whose value its list of eBay values refuses, where
/// readiness names the field too.
inline constexpr std::string_view refusedValueNote =
    "Not one of eBay's values for this field. Choose a listed value to keep this field valid.";

/// Said under a field whose value is longer than the upload takes, where
/// readiness names the field too.
inline constexpr std::string_view tooLongValueNote =
    "Longer than eBay takes for this field. Shorten it to keep this field valid.";

/// The placeholders the saved-draft and draft-queue editors pass; the live listing editor passes none.
inline constexpr std::string_view draftTextEntryPlaceholder = "Enter value";
inline constexpr std::string_view draftChoicePlaceholder = "Select value";

/// The condition rules' metadata for the field's key, else the category's; null in neither.
/// The pointer lives as long as the map it points into.
const EbayCategoryAspectMetadata* itemSpecificFieldMetadata(
    std::string_view fieldName, const std::map<std::string, EbayCategoryAspectMetadata>& fieldMetadataByNormalizedName,
    const ConditionDrivenFieldRules& conditionFieldRules);

/// The descriptor fields to show, as display names, in the rules' order:
/// blanks and repeats (as listed) skipped; display name, else the metadata's
/// field name, else the name itself.
std::vector<std::string> orderedConditionSectionFieldNames(const ConditionDrivenFieldRules& conditionFieldRules);

/// The root condition row shows when the category lists conditions, the draft
/// has one, or a field list names Condition or Item Condition.
bool showsRootConditionField(const ListingEditorSnapshot& snapshot, const std::vector<std::string>& conditionChoices);

/// "Select condition", "Enter condition type", ...; empty when the caller's matching placeholder is empty.
std::string rootConditionPlaceholder(std::string_view rootFieldTitle, bool hasChoices,
                                     std::string_view textEntryPlaceholder, std::string_view choicePlaceholder);

/// The snapshot's optional names, then its value keys, cleaned, that name custom item specifics.
std::vector<std::string> customItemSpecificFieldNames(const ListingEditorSnapshot& snapshot,
                                                      const DraftCategoryEditMetadata& categoryEditMetadata);

/// Field lists grouped for the editor (the condition's own fields out, the
/// identifier field found or added), with this system's own rules.
ItemSpecificFieldGroups groupedItemSpecificFieldNames(const DraftFieldGroupingCoordinator::GroupingRequest& request);
/// The same for the snapshot's own field lists and identifier.
ItemSpecificFieldGroups groupedItemSpecificFieldNames(const ListingEditorSnapshot& snapshot,
                                                      const DraftCategoryEditMetadata& categoryEditMetadata);

/// The path as every view writes a category (readableCategoryPath), its
/// spaces kept, or "Category path unavailable" when it is blank.
std::string categoryPathText(std::string_view categoryPath);

/// Where a row sits.
enum class FieldRowGroup { required, recommended, optional, custom, condition };
/// What a row edits: an aspect value, the product identifier, the root condition, a condition descriptor.
enum class FieldRowBinding { aspect, identifier, condition, descriptor };
enum class FieldRowControl { textBox, dropdown };

/// "Required", "Recommended", "Optional", "Custom"; empty for the condition rows.
std::string_view groupTitle(FieldRowGroup group);

/// One field row. Rows are told apart by group and key.
struct FieldRow {
    std::string key;
    /// The field's name as listed: the row's title.
    std::string title;
    /// Where an aspect row's value is read and written: the title, or the
    /// spelling of it that holds the value while the title holds none
    /// (DraftListingFieldRules::aspectValueFieldName); empty reads as the title.
    std::string valueName;
    /// A second spelling of a shown name that holds a value of its own: a
    /// Custom row titled as stored, whose trash and sheet touch that spelling alone.
    bool editsOneSpelling = false;
    FieldRowGroup group = FieldRowGroup::optional;
    FieldRowBinding binding = FieldRowBinding::aspect;
    FieldRowControl control = FieldRowControl::textBox;
    std::string placeholder;
    /// None: no limit.
    std::optional<int> maxLength;
    bool isLocked = false;
    bool isHighlighted = false;
    bool allowsCustomValue = true;
    /// Whether the row may show "Clear" (while its value is not blank).
    bool allowsClearButton = false;
    std::string dropdownKey;
    /// The eBay values a dropdown offers: the aspect's (or the category's
    /// conditions); null for none. Points into the metadata the rows were built from.
    const std::vector<std::string>* allowedValues = nullptr;

    /// Group and key; a row of one spelling also by its title, as several may share a key.
    bool sameIdentity(const FieldRow& other) const
    {
        return group == other.group && key == other.key && editsOneSpelling == other.editsOneSpelling &&
               (!editsOneSpelling || title == other.title);
    }
    /// Everything but the value and the allowed values is the same.
    bool sameLook(const FieldRow& other) const;
};

/// The inputs every row rule reads, as the editor's host gives them. Rows
/// point into it: keep it alive, unmoved, while they are used.
struct SectionInputs {
    Uuid draftID;
    DraftCategoryEditMetadata categoryEditMetadata;
    std::string textEntryPlaceholder;
    std::string choicePlaceholder;
    std::set<std::string> highlightedFieldKeys;
    /// The category's conditions as the editor offers them (`makeSectionInputs` fills it).
    std::vector<std::string> conditionChoices;
};

struct SectionInputsRequest {
    Uuid draftID;
    DraftCategoryEditMetadata categoryEditMetadata;
    std::string textEntryPlaceholder;
    std::string choicePlaceholder;
    std::set<std::string> highlightedFieldKeys;
};
SectionInputs makeSectionInputs(SectionInputsRequest request);

/// The condition section's rows and whether its description row shows.
struct ConditionSection {
    std::string rootFieldTitle;
    std::vector<FieldRow> rows;
    /// Shown only while the condition brings no descriptors.
    bool showsDescription = true;
};

/// The item specifics section's rows.
struct ItemSpecificsSection {
    /// Required, Recommended, Optional rows in that order.
    std::vector<FieldRow> suggestedRows;
    std::vector<FieldRow> customRows;
};

/// The condition rules of a snapshot, with this system's own rules.
ConditionDrivenFieldRules conditionFieldRules(const ListingEditorSnapshot& snapshot,
                                              const DraftCategoryEditMetadata& categoryEditMetadata);

/// The limit the upload holds a condition descriptor row to where the
/// built-in card lists give the rules: the certification number's. None for
/// other rows, nor where the category's own descriptors give the rows (their
/// metadata brings eBay's limits).
std::optional<int> builtInCardDescriptorMaxLength(std::string_view rowKey, const ListingEditorSnapshot& snapshot,
                                                  const ConditionDrivenFieldRules& rules);
/// Whether the upload refuses the value of such a row as longer than it takes.
bool exceedsBuiltInCardDescriptorMaxLength(std::string_view rowKey, std::string_view value,
                                           const ListingEditorSnapshot& snapshot,
                                           const ConditionDrivenFieldRules& rules);

/// Row allowed values point into `inputs` and `rules`: keep both alive while the rows are used.
ConditionSection conditionSection(const ListingEditorSnapshot& snapshot, const SectionInputs& inputs,
                                  const ConditionDrivenFieldRules& rules);
/// Each specific shows once, in the first group that lists it (Required,
/// Recommended, Custom, Optional), and each value the draft holds in one
/// row: a second spelling of a shown name holding a value of its own follows
/// the custom rows as a row of its own. Row allowed values point into the
/// category's metadata and `rules`.
ItemSpecificsSection itemSpecificsSection(const ListingEditorSnapshot& snapshot, const SectionInputs& inputs,
                                          const ConditionDrivenFieldRules& rules);

/// A row's value in the snapshot.
std::string fieldRowValue(const ListingEditorSnapshot& snapshot, const FieldRow& row,
                          const DraftCategoryEditMetadata& categoryEditMetadata);
/// Writes a row's value the way its binding does (the root condition keeps
/// the draft's condition field and Graded in step; an identifier fills the
/// identifier; an aspect is cut only where the field is a title or SKU; a
/// condition descriptor is held to its row's limit, counted in graphemes).
void setFieldRowValue(ListingEditorSnapshot& snapshot, const FieldRow& row, std::string_view text);

} // namespace quendral::DraftItemSectionRules
