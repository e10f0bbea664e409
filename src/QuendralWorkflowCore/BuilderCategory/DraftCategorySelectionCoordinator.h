#pragma once
// The listing editor's category picker: the data the picker sheet shows for a
// draft (its current category, three suggestions, the whole local list), and
// the two small rules around a pick (did the category change; the overlay's
// detail line while the change runs).

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"

namespace quendral {

/// What the picker sheet shows; identified by `draftID`.
struct DraftCategoryPickerContext {
    /// The saved draft's id, or the run row's id for a post-run draft.
    Uuid draftID{};
    /// As found in the local list, else as stored in the draft.
    EbayCategoryOption currentCategory{};
    /// At most 3, best first.
    std::vector<EbayCategoryOption> suggestedCategories{};
    /// The whole local list, in its stored order (shared, not copied).
    SharedCategoryList allCategories{};

    const Uuid& id() const { return draftID; }

    friend bool operator==(const DraftCategoryPickerContext&, const DraftCategoryPickerContext&) = default;
};

namespace DraftCategorySelectionCoordinator {

struct PickerRequest {
    Uuid draftID{};
    /// The item's name (a saved draft's identified item; for a post-run draft
    /// its title, or the run result's identified item when the title is blank).
    std::string identifiedItem{};
    RowRunResult runResult{};
    ListingEditorSnapshot snapshot{};
    /// The local category list.
    SharedCategoryList allCategories{};
};

struct Dependencies {
    /// Suggested categories for the item, at most `limit`.
    std::function<std::vector<EbayCategoryOption>(const std::string& identifiedItem, const RowRunResult& runResult,
                                                  const ListingEditorSnapshot& snapshot, int limit)>
        suggestedCategories;
};

/// The picker cannot open.
struct PickerError {
    enum class Kind { unavailableCategories };
    Kind kind = Kind::unavailableCategories;
    std::string message{};

    static PickerError unavailableCategories(std::string message)
    {
        return {Kind::unavailableCategories, std::move(message)};
    }

    friend bool operator==(const PickerError&, const PickerError&) = default;
};

/// The picker's data, or `unavailableCategories` ("No local eBay category list
/// is available. Refresh categories and try again.") for an empty list.
std::variant<DraftCategoryPickerContext, PickerError> pickerContext(const PickerRequest& request,
                                                                    const Dependencies& dependencies);

/// Two non-empty ids decide alone (ignoring case and surrounding spaces);
/// otherwise the trimmed paths, ignoring case.
bool hasCategoryChanged(const ListingEditorSnapshot& snapshot, const EbayCategoryOption& selectedCategory);

/// "Changing <item> to <path as the editor shows it> and refreshing
/// category-dependent fields.", or for a category without a path "Refreshing
/// item specifics and category-dependent fields for <item>."; the item is
/// "this draft" when blank.
std::string overlayDetail(std::string_view itemName, const EbayCategoryOption& selectedCategory);

} // namespace DraftCategorySelectionCoordinator
} // namespace quendral
