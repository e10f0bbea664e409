#include "QuendralMornex/SellerListings/StoreCategoryOptions.h"

#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"

namespace quendral {

bool StoreCategoryOptions::update(const std::vector<EbayStoreCategorySummary>& categories)
{
    if (computationCount_ > 0 && categories == categories_) return false;
    categories_ = categories;
    // The dropdown drops repeated labels, so the ids are normalised the way its values are.
    options_ = StoreCategoryCoordinator::editorOptions(categories_, [](const std::vector<std::string>& values) {
        return SavedDraftFieldEditorRules::normalizedAllowedValues(values);
    });
    ++computationCount_;
    return true;
}

std::string StoreCategoryOptions::label(std::string_view categoryID) const
{
    return StoreCategoryCoordinator::displayLabel(categoryID, categories_);
}

} // namespace quendral
