// The run setup's category picker: opened whenever the run setup sets its
// picker context, with the run's category, no suggestions and the selectable
// categories; a choice becomes the run's category (which also clears the
// context), and any other close clears the context.

#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace {

/// The context's categories as a shared list: the run setup's own list when
/// the context holds it (so the picker's prepared search and tree are reused
/// across openings), else a copy.
SharedCategoryList runSetupPickerCategories(const RunSetupForm& form, const RunSetupCategoryPickerContext& context)
{
    SharedCategoryList stored = form.storedCategoryOptions();
    if (stored && *stored == context.allCategories) return stored;
    return std::make_shared<const std::vector<EbayCategoryOption>>(context.allCategories);
}

} // namespace

void ContentView::makeRunSetupCategoryPicker()
{
    AppStore* store = &store_;
    CategoryPickerModel::FavoriteStore favorites{
        .favoriteOptions = [store] { return store->favoriteDraftCategoryOptions(); },
        .toggleFavorite =
            [store](const EbayCategoryOption& option) { return store->toggleFavoriteDraftCategory(option); },
        .reconcileFavorites = [store] { store->reconcileFavoriteDraftCategoriesIfNeeded(); },
    };
    runSetupCategoryPicker_ = std::make_unique<CategoryPickerModel>(std::move(favorites));
    CategoryPickerModel* picker = runSetupCategoryPicker_.get();

    picker->setOnClose([this] {
        if (!viewState_.shellState().runSetupCategoryPickerContext) return;
        viewState_.updateShellState([](ShellViewState& s) { s.runSetupCategoryPickerContext.reset(); });
    });

    // The preset of the context the picker shows; none while it is closed.
    auto openedFor = std::make_shared<std::optional<RunPresetID>>();
    const auto follow = [this, picker, openedFor] {
        const auto& context = viewState_.shellState().runSetupCategoryPickerContext;
        if (!context) {
            openedFor->reset();
            picker->close();
            return;
        }
        if (picker->isOpen() && *openedFor == context->presetID) return;
        *openedFor = context->presetID;
        const RunPresetID presetID = context->presetID;
        picker->open({
            .currentCategory = context->currentCategory,
            .allCategories = runSetupPickerCategories(runSetupForm_, *context),
            .onSelect =
                [this, presetID](const EbayCategoryOption& category) {
                    runSetupForm_.setRunSetupSelectedCategory(category, runPresetDefinition(presetID));
                },
        });
    };
    connect(&viewState_, &MainViewState::shellStateChanged, picker, follow);
    follow();
}

} // namespace quendral
