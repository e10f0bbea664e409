// The seller's favourite categories: kept in the production workspace's local
// state, checked against the seller's current leaf-category list.

#include "QuendralMornex/Store/AppStore.h"

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryFavoritesCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral {

namespace {

constexpr int favoriteDraftCategoryLimit = 25;

/// The active production workspace, else the pending one.
SellerWorkspaceStorageCoordinator::WorkspacePaths favoritesWorkspacePaths(const AppStore& store)
{
    const std::optional<SellerWorkspaceID> id = store.activeSellerWorkspaceID(EbayEnvironment::production);
    const SellerWorkspaceStorageCoordinator& storage = store.sellerWorkspaceStorageCoordinator();
    return id ? storage.workspacePaths(*id) : storage.pendingWorkspacePaths(EbayEnvironment::production);
}

std::shared_ptr<const std::vector<EbayCategoryOption>> currentLeafCategories(const AppStore& store)
{
    return store.ebayAccount()->leafCategoryFile(store.ebayCategoryStorageURLs(std::nullopt).hierarchy)->categories();
}

} // namespace

std::vector<EbayCategoryOption> AppStore::favoriteDraftCategoryOptions() const
{
    const SellerWorkspaceLocalState state = sellerWorkspaceStorageCoordinator_->loadLocalState(
        favoritesWorkspacePaths(*this));
    return DraftCategoryFavoritesCoordinator::favoriteCategoryOptions(
        state.favoriteDraftCategories, currentLeafCategories(*this), favoriteDraftCategoryLimit);
}

void AppStore::reconcileFavoriteDraftCategoriesIfNeeded()
{
    const auto paths = favoritesWorkspacePaths(*this);
    SellerWorkspaceLocalState state = sellerWorkspaceStorageCoordinator_->loadLocalState(paths);
    std::vector<EbayCategoryOption> reconciled = DraftCategoryFavoritesCoordinator::reconcileFavorites(
        state.favoriteDraftCategories, currentLeafCategories(*this), favoriteDraftCategoryLimit);
    if (reconciled == state.favoriteDraftCategories) return;
    state.favoriteDraftCategories = std::move(reconciled);
    try {
        sellerWorkspaceStorageCoordinator_->saveLocalState(state, paths);
    } catch (const std::exception&) {
        setLastErrorMessage(MessageSource::favoriteCategories,
                            "Failed to save favorite categories: " + errorReason(std::current_exception()));
        return;
    }
    refreshProfileWorkspaceMirrors();
    setLastErrorMessage(MessageSource::favoriteCategories, std::nullopt);
}

FavoriteDraftCategoryToggleResult AppStore::toggleFavoriteDraftCategory(const EbayCategoryOption& option)
{
    const auto paths = favoritesWorkspacePaths(*this);
    SellerWorkspaceLocalState state = sellerWorkspaceStorageCoordinator_->loadLocalState(paths);
    DraftCategoryFavoritesCoordinator::ToggleResolution resolution =
        DraftCategoryFavoritesCoordinator::toggleFavoriteCategory({.category = option,
                                                                   .favorites = state.favoriteDraftCategories,
                                                                   .allCategories = currentLeafCategories(*this),
                                                                   .maxCount = favoriteDraftCategoryLimit});
    using Kind = FavoriteDraftCategoryToggleResult::Kind;
    if (resolution.result.kind != Kind::added && resolution.result.kind != Kind::removed) return resolution.result;
    state.favoriteDraftCategories = std::move(resolution.updatedFavorites);
    try {
        sellerWorkspaceStorageCoordinator_->saveLocalState(state, paths);
    } catch (const std::exception&) {
        setLastErrorMessage(MessageSource::favoriteCategories,
                            "Failed to save favorite categories: " + errorReason(std::current_exception()));
        return FavoriteDraftCategoryToggleResult::unchanged();
    }
    refreshProfileWorkspaceMirrors();
    setLastErrorMessage(MessageSource::favoriteCategories, std::nullopt);
    return resolution.result;
}

} // namespace quendral
