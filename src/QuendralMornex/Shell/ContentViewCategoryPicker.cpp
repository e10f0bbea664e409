// The category pickers of the main view. The run setup's opens whenever the
// run setup sets its picker context, with the run's category, no suggestions
// and the selectable categories; a choice becomes the run's category (which
// also clears the context). The draft editors' opens whenever a draft editor
// sets its picker context, with the draft's category and suggestions; a
// choice starts that draft's category change. Any other close clears the
// picker's context.

#include <QTimer>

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

CategoryPickerModel::FavoriteStore storedFavorites(AppStore& appStore)
{
    AppStore* store = &appStore;
    return {
        .favoriteOptions = [store] { return store->favoriteDraftCategoryOptions(); },
        .toggleFavorite =
            [store](const EbayCategoryOption& option) { return store->toggleFavoriteDraftCategory(option); },
        .reconcileFavorites = [store] { store->reconcileFavoriteDraftCategoriesIfNeeded(); },
    };
}

} // namespace

void ContentView::makeRunSetupCategoryPicker()
{
    runSetupCategoryPicker_ = std::make_unique<CategoryPickerModel>(storedFavorites(store_));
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

void ContentView::makeDraftCategoryPicker()
{
    draftCategoryPicker_ = std::make_unique<CategoryPickerModel>(storedFavorites(store_));
    CategoryPickerModel* picker = draftCategoryPicker_.get();

    picker->setOnClose([this] {
        if (!viewState_.operationsState().draftCategoryPickerContext) return;
        viewState_.updateOperationsState([](DraftOperationsViewState& s) { s.draftCategoryPickerContext.reset(); });
    });

    // The draft whose context the picker shows; none while it is closed.
    auto openedFor = std::make_shared<std::optional<Uuid>>();
    const auto follow = [this, picker, openedFor] {
        const auto& context = viewState_.operationsState().draftCategoryPickerContext;
        if (!context) {
            openedFor->reset();
            picker->close();
            return;
        }
        if (picker->isOpen() && *openedFor == context->draftID) return;
        *openedFor = context->draftID;
        const Uuid draftID = context->draftID;
        picker->open({
            .currentCategory = context->currentCategory,
            .suggestedCategories = context->suggestedCategories,
            .allCategories = context->allCategories,
            .onSelect =
                [this, draftID](const EbayCategoryOption& category) {
                    // The change starts after the picker has closed, from a turn of its own.
                    QTimer::singleShot(0, this, [this, draftID, category] {
                        draftCategoryChange_.applyDraftCategorySelection(draftID, category);
                    });
                },
        });
    };
    connect(&viewState_, &MainViewState::operationsStateChanged, picker, follow);
    follow();
}

} // namespace quendral
