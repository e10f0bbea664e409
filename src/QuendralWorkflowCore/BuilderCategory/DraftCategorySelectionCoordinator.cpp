#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"

#include "QuendralFoundation/Text.h"

namespace quendral::DraftCategorySelectionCoordinator {

std::variant<DraftCategoryPickerContext, PickerError> pickerContext(const PickerRequest& request,
                                                                    const Dependencies& dependencies)
{
    const auto& categories = categoryListOrEmpty(request.allCategories);
    if (categories.empty()) {
        return PickerError::unavailableCategories(
            "No local eBay category list is available. Refresh categories and try again.");
    }

    const std::string snapshotID = text::trimmed(request.snapshot.categoryID);
    const EbayCategoryOption* current = nullptr;
    for (const auto& option : categories) {
        const std::string optionID = text::trimmed(option.categoryID);
        const bool sameID = !optionID.empty() && !snapshotID.empty() &&
                            text::equalsCaseInsensitive(optionID, snapshotID);
        // Paths are compared as stored: a trailing space is a different path.
        if (sameID || text::equalsCaseInsensitive(option.categoryPath, request.snapshot.categoryPath)) {
            current = &option;
            break;
        }
    }

    DraftCategoryPickerContext context;
    context.draftID = request.draftID;
    context.currentCategory = current ? *current
                                      : EbayCategoryOption{snapshotID, text::trimmed(request.snapshot.categoryPath)};
    if (dependencies.suggestedCategories) {
        context.suggestedCategories = dependencies.suggestedCategories(request.identifiedItem, request.runResult,
                                                                       request.snapshot, 3);
    }
    context.allCategories = request.allCategories;
    return context;
}

bool hasCategoryChanged(const ListingEditorSnapshot& snapshot, const EbayCategoryOption& selectedCategory)
{
    const std::string selectedID = text::trimmed(selectedCategory.categoryID);
    const std::string currentID = text::trimmed(snapshot.categoryID);
    if (!selectedID.empty() && !currentID.empty()) return !text::equalsCaseInsensitive(selectedID, currentID);
    return !text::equalsCaseInsensitive(text::trimmed(selectedCategory.categoryPath),
                                        text::trimmed(snapshot.categoryPath));
}

std::string overlayDetail(std::string_view itemName, const EbayCategoryOption& selectedCategory)
{
    std::string name = text::trimmed(itemName);
    if (name.empty()) name = "this draft";
    const std::string path = readableCategoryPath(text::trimmed(selectedCategory.categoryPath));
    if (!path.empty()) return "Changing " + name + " to " + path + " and refreshing category-dependent fields.";
    return "Refreshing item specifics and category-dependent fields for " + name + ".";
}

} // namespace quendral::DraftCategorySelectionCoordinator
