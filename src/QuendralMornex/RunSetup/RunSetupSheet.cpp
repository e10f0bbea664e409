/*
 * Drives the frame of the run setup sheet from the preset that is open in the shell state. Shell,
 * profile, workspace and account changes end in followTaskKeys, which derives two keys, compares
 * them with the stored ones and cancels or restarts the matching background task. The header texts
 * are read on demand from the shared inputs, while the section list is kept here and replaced when
 * the preset yields a different one. Cancelling just clears the preset; the shell's change signal
 * then empties the sections and stops both tasks.
 */
#include "QuendralMornex/RunSetup/RunSetupSheet.h"

#include <QVariantMap>

#include <exception>
#include <utility>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunSetup/RunSetupFieldControls.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

namespace {

namespace Rules = RunSetupSheetRules;

QString sheetText(const std::string& text) { return QString::fromStdString(text); }

RunSetupSheet::Tasks storeRunSetupSheetTasks(AppStore& store, RunSetupForm& form)
{
    // The callbacks outlive this function, so they capture plain pointers by value; the store and
    // form have to live as long as the returned tasks.
    AppStore* storePointer = &store;
    RunSetupForm* formPointer = &form;
    return {
        .refreshCategoryMetadata =
            [formPointer](RunPresetID preset) {
                return formPointer->refreshRunSetupCategoryMetadata(runPresetDefinition(preset));
            },
        .loadShippingServiceCatalog =
            [storePointer](const std::string& marketplaceID) {
                // Read when the load starts, so the job keeps the environment its key was built
                // from even if the profile changes while it runs.
                const EbayEnvironment environment = storePointer->profile().effectiveEbayEnvironment();
                // The store keeps the catalog and reports its own failures; the sheet reads nothing back.
                return storePointer->jobs().startReplacing(
                    "run-setup-shipping-service-catalog",
                    [storePointer, environment, marketplaceID](const AsyncJobs::Context& context) {
                        storePointer->ensureEbayShippingServiceCatalogLoadedIfNeeded(context, environment,
                                                                                     marketplaceID, {});
                    },
                    [] {}, [](std::exception_ptr) {});
            },
    };
}

} // namespace

RunSetupSheet::RunSetupSheet(MainViewState& viewState, AppStore& store, RunSetupForm& form, RunSetupSheetInputs& inputs,
                             RunSetupFieldControls& controls, std::optional<Tasks> tasks, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      form_(form),
      inputs_(inputs),
      controls_(controls),
      tasks_(tasks ? std::move(*tasks) : storeRunSetupSheetTasks(store, form))
{
    connect(&inputs_, &RunSetupSheetInputs::changed, this, &RunSetupSheet::changed);
    // The inputs connected to this signal in their own constructor, before a sheet could be built
    // on them, and Qt calls slots in connection order. Their cache is therefore already dropped
    // when the sheet announces a new preset.
    connect(&viewState_, &MainViewState::shellStateChanged, this, &RunSetupSheet::shellStateChanged);
    // The draft-defaults key follows the account data and the seller's marketplace.
    const auto follow = [this] { followTaskKeys(); };
    connect(&store_, &AppStore::profileChanged, this, follow);
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, follow);
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this, follow);
    // A preset that is already open sends no change signal, so the sections and keys are brought
    // up to date once here.
    refreshSections();
    followTaskKeys();
}

RunSetupSheet::~RunSetupSheet()
{
    // Either token may still be default-constructed, since a task starts only for a present key.
    // The tasks work on the store and form, which live on, so they are told to stop here.
    metadataRefresh_.cancel();
    catalogLoad_.cancel();
}

void RunSetupSheet::shellStateChanged(const ShellViewState& previous)
{
    // The shell state also carries field values and the preferred category; comparing presets
    // keeps such edits from rebuilding the section list.
    if (previous.activeRunSetupPresetID != viewState_.shellState().activeRunSetupPresetID) {
        refreshSections();
        emit changed();
    }
    // Outside the condition, because another category can move the metadata key while the preset
    // stays the same.
    followTaskKeys();
}

void RunSetupSheet::followTaskKeys()
{
    // A task started here may write the state at once (it runs no further
    // than its first hop, but a test's stand-in may do all of it): the keys
    // are followed again afterwards instead of inside.
    if (following_) return;
    following_ = true;
    bool keysMoved = true;
    // Opening a preset takes at least two passes: the first finds new keys, starts the tasks and
    // sets keysMoved, the second finds both keys unchanged and ends the loop. A nested call can
    // return at once because the next pass picks up whatever it moved.
    while (keysMoved) {
        keysMoved = false;
        // Read anew in each pass, since a started task or a changed() listener may have switched
        // or closed the preset.
        const std::optional<RunPresetID> presetID = viewState_.shellState().activeRunSetupPresetID;

        // Stays empty without a preset, so closing the sheet counts as a moved key: the refresh is
        // cancelled and none follows.
        std::optional<std::string> metadataKey;
        if (presetID) metadataKey = form_.runSetupCategorySelectionKey(runPresetDefinition(*presetID));
        if (metadataKey != metadataRefreshKey_) {
            metadataRefresh_.cancel();
            // Stored before the start, so metadataRefreshKey() already gives the new key if the
            // task calls back at once.
            metadataRefreshKey_ = metadataKey;
            if (metadataKey) metadataRefresh_ = tasks_.refreshCategoryMetadata(*presetID);
            keysMoved = true;
        }

        std::optional<std::string> draftDefaultsKey;
        std::string marketplaceID;
        EbayDraftPublishStructureMode mode = EbayDraftPublishStructureMode::businessPolicies;
        if (presetID && Rules::showsDraftDefaults(runPresetDefinition(*presetID))) {
            const EbayEnvironment environment = store_.profile().effectiveEbayEnvironment();
            marketplaceID = form_.activeDraftMarketplaceIDForMassUpdate();
            mode = Rules::draftDefaultsMode(store_.cachedEbayAccountData(environment));
            draftDefaultsKey = Rules::draftDefaultsTaskKey(environment, marketplaceID, mode);
        }
        if (draftDefaultsKey != draftDefaultsKey_) {
            catalogLoad_.cancel();
            draftDefaultsKey_ = draftDefaultsKey;
            // The key is stored for either mode, but a load follows only where the rule asks for
            // it. When a seller moves from legacyTrading to businessPolicies the key changes, the
            // running load is cancelled and nothing replaces it.
            if (draftDefaultsKey && Rules::draftDefaultsTaskLoadsCatalog(mode)) {
                catalogLoad_ = tasks_.loadShippingServiceCatalog(marketplaceID);
            }
            keysMoved = true;
            // draftDefaultsTaskKey is a property announced through changed(); the metadata key is
            // not, so its branch sends no signal.
            emit changed();
        }
    }
    following_ = false;
}

bool RunSetupSheet::isShown() const { return viewState_.shellState().activeRunSetupPresetID.has_value(); }

// Empty while the sheet is closed, unlike the inputs' presetID, which then falls back to a default
// preset.
QString RunSetupSheet::presetID() const
{
    const auto preset = viewState_.shellState().activeRunSetupPresetID;
    return preset ? sheetText(std::string(rawValue(*preset))) : QString();
}

// The title and description come from the cached inputs, so while the sheet is closed they
// describe the fallback preset; isShown tells the two cases apart.
QString RunSetupSheet::setupTitle() const { return sheetText(inputs_.values().preset.setupTitle); }

QString RunSetupSheet::setupDescription() const { return sheetText(inputs_.values().preset.setupDescription); }

bool RunSetupSheet::showsDescription() const { return Rules::showsSetupDescription(inputs_.values().preset); }

bool RunSetupSheet::hasTemplateBanner() const { return inputs_.values().activeTemplate.has_value(); }

QString RunSetupSheet::templateBannerSymbol() const
{
    // Refers into the inputs' cache, which the next invalidation frees, so it must not be kept
    // beyond this call.
    const auto& active = inputs_.values().activeTemplate;
    return active ? sheetText(Rules::templateBanner(*active).symbolName) : QString();
}

QString RunSetupSheet::templateBannerText() const
{
    const auto& active = inputs_.values().activeTemplate;
    return active ? sheetText(Rules::templateBanner(*active).text) : QString();
}

std::vector<RunSetupSheetRules::FormSection> RunSetupSheet::formSections() const
{
    // The sections depend on the preset alone, so no input is computed for them.
    const auto presetID = viewState_.shellState().activeRunSetupPresetID;
    if (!presetID) return {};
    const RunPresetDefinition& preset = runPresetDefinition(*presetID);
    return Rules::formSections(preset, Rules::showsCategoryDefaults(preset), Rules::showsDraftDefaults(preset),
                               Rules::hasFixedCategory(preset));
}

void RunSetupSheet::refreshSections()
{
    QVariantList list;
    for (const Rules::FormSection& section : formSections()) {
        list << QVariantMap{{QStringLiteral("kind"), sheetText(std::string(Rules::sectionKindName(section.kind)))},
                            {QStringLiteral("title"), sheetText(section.title)},
                            {QStringLiteral("subtitle"), sheetText(section.subtitle)}};
    }
    // Compared by value after conversion, so two presets with equal kinds, titles and subtitles
    // leave the list and its readers alone.
    if (list == sections_) return;
    // Replaced before the signal, so a listener that reads sections() gets the new list.
    sections_ = std::move(list);
    emit sectionsChanged();
}

void RunSetupSheet::cancel()
{
    viewState_.updateShellState([](ShellViewState& s) { s.activeRunSetupPresetID.reset(); });
}

void RunSetupSheet::continueToRun()
{
    // The ID is copied out first, since applying the setup may clear the shell's preset. Without
    // an open preset the call does nothing.
    if (const auto presetID = viewState_.shellState().activeRunSetupPresetID) form_.applyRunSetupAndContinue(*presetID);
}

void RunSetupSheet::backdropTapped() { controls_.handleSheetTap(); }

} // namespace quendral
