/*
 * Turns the open preset, the form's fields and the store's cached data into one set of values, in
 * typed form and as the lists QML reads. Change signals lead to invalidate(), which drops the
 * cache and announces changed(); the first getter that reads through cache() afterwards runs
 * computeValues once, and later getters share the result. The run context composition has a
 * smaller cache of its own that survives these invalidations, because building it reads files.
 * Option lists that stay constant bypass both caches and are converted once per process.
 */
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"

#include <exception>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/FieldControls/SearchableDropdownController.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRuleBundles.h"
#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupSheetRules.h"

namespace quendral {

namespace {

namespace Rules = RunSetupSheetRules;
namespace FieldKey = EbayDraftPublishFieldKey;

QString inputsText(const std::string& text) { return QString::fromStdString(text); }

QStringList inputsTextList(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) list << inputsText(text);
    return list;
}

/// A run context layer's text; none when its file cannot be read.
std::optional<std::string> runSetupInputsContextMarkdown(const Url& fileURL)
{
    // A URL that has no file path counts as unreadable, just like a file that fails to open.
    const std::optional<std::filesystem::path> file = fileURL.filePath();
    if (!file) return std::nullopt;
    // A layer that cannot be read is reported to the composition as missing text, so the exception
    // does not abort the whole computation of the sheet's inputs.
    try {
        return files::readTextFile(*file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The lists that never change, converted once.
const QVariantList& constantOptionList(const std::vector<SearchableSelectionOption>& options)
{
    // The key is the vector's address, not its content. Callers must pass a list that stays at one
    // address, unchanged, for the life of the process; a temporary could later share its address
    // with another list and be answered with the wrong options.
    static std::map<const void*, QVariantList> converted;
    auto found = converted.find(&options);
    // Converts on the first request only. Inserting into a std::map leaves existing elements in
    // place, so references returned earlier stay valid when another list is added.
    if (found == converted.end()) found = converted.emplace(&options, searchableOptionVariants(options)).first;
    return found->second;
}

} // namespace

/// The inputs and their QML forms, made together.
struct RunSetupSheetInputs::Cache {
    // The source of the converted lists below. Both are built in one go and dropped together, so a
    // QML list cannot lag behind its typed values.
    RunSetupSheetInputValues values;
    QVariantList resolvedFieldDefinitions;
    QVariantList fulfillmentPolicyOptions;
    QVariantList paymentPolicyOptions;
    QVariantList returnPolicyOptions;
    QVariantList domesticServiceOptions;
    QVariantList internationalServiceOptions;
    QVariantList storeCategoryOptions;
    QStringList storeCategoryIDs;
    QStringList runContextLayerNames;
};

RunSetupSheetInputs::RunSetupSheetInputs(MainViewState& viewState, AppStore& store, RunSetupForm& form, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), form_(form)
{
    // The form announces its own fields; the shell only the preset and the template in use.
    connect(&form_, &RunSetupForm::formChanged, this, &RunSetupSheetInputs::invalidate);
    // computeValues also reads the shell's preferred category, category metadata and field values,
    // and relies on formChanged for those. A further shell field used there needs either a
    // comparison here or an announcement by the form, or the cache would stay stale.
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = viewState_.shellState();
        if (previous.activeRunSetupPresetID != now.activeRunSetupPresetID ||
            previous.activeRunSetupTemplateID != now.activeRunSetupTemplateID) {
            invalidate();
        }
    });
    connect(&store_, &AppStore::profileChanged, this, &RunSetupSheetInputs::invalidate);
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, &RunSetupSheetInputs::invalidate);
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this,
            &RunSetupSheetInputs::invalidate);
    // The sheet's catalog load ends up here: once the store's catalog changes, the domestic and
    // international service lists are computed again.
    connect(store_.ebayAccount(), &EbayAccountStore::ebayShippingServiceCatalogByEnvironmentChanged, this,
            &RunSetupSheetInputs::invalidate);
    connect(store_.runs(), &RunStore::runSetupTemplatesChanged, this, &RunSetupSheetInputs::invalidate);
    // A context can change its layers and keep its ID, which the ID comparison in
    // runContextComposition would miss. The kept composition is therefore cleared, and before
    // invalidate(), because a listener may read the inputs during the signal.
    connect(store_.runs(), &RunStore::runContextsChanged, this, [this] {
        compositionContextID_.reset();
        composition_.reset();
        invalidate();
    });
}

// Defined here because destroying the unique_ptr needs the complete Cache type, which the header
// only declares.
RunSetupSheetInputs::~RunSetupSheetInputs() = default;

// Nothing is computed here, so three changes in a row without a reading between them cost three
// signals and one computation. References obtained from values() are invalid from this point on.
void RunSetupSheetInputs::invalidate()
{
    // Dropped before the signal; otherwise a listener reading at once would get the old values
    // back.
    cache_.reset();
    emit changed();
}

std::optional<RunPresetID> RunSetupSheetInputs::openPresetID() const
{
    return viewState_.shellState().activeRunSetupPresetID;
}

// Keeps one composition, for the last resolved context. Two categories that resolve to the same
// context share it, so switching between them reads no layer file again.
std::optional<ResolvedRunContextComposition> RunSetupSheetInputs::runContextComposition(
    const std::string& categoryID, const std::string& categoryPath) const
{
    const std::vector<RunContextDefinition>& contexts = store_.runs()->runContexts();
    const std::string contextID = RunContextCompositionCoordinator::resolvedRunContextID(categoryID, categoryPath,
                                                                                         contexts);
    // An empty optional differs from every string, so the first call always composes, even if the
    // resolved ID is empty.
    if (compositionContextID_ != contextID) {
        composition_ = RunContextCompositionCoordinator::resolvedRunContextComposition(
            std::string_view(contextID), contexts, runSetupInputsContextMarkdown);
        // Recorded after the composition is stored, so an exception while composing leaves the
        // previous ID and composition as a matching pair. A result of none is kept too and is not
        // tried again until the context or the list of contexts changes.
        compositionContextID_ = contextID;
    }
    return composition_;
}

RunSetupSheetInputValues RunSetupSheetInputs::computeValues(const RunPresetDefinition& preset) const
{
    // Counts direct calls as well as those made through the cache.
    ++computeCount_;
    RunSetupSheetInputValues v;
    v.preset = preset;
    const ShellViewState& shell = viewState_.shellState();
    // The account data and the shipping catalog below are both looked up with this one value, so
    // they belong to the same environment.
    const EbayEnvironment environment = store_.profile().effectiveEbayEnvironment();

    // The categories, the chosen one and what it decides.
    v.availableCategories = form_.storedCategoryOptions();
    const RunSetupDraftSnapshot snapshot = form_.currentRunSetupDraftSnapshot();
    // The list is dereferenced here and in availableCategoryCount, so the form has to supply one
    // even when it holds no categories.
    v.selectedCategory = RunSetupCategoryWorkflowCoordinator::selectedCategory(preset, snapshot,
                                                                               *v.availableCategories);
    // Without a selected category the label falls back to the shell's preferred path. The ID and
    // path below fall back under the same condition, so the three describe one category.
    v.selectedCategoryLabel = Rules::selectedCategoryLabel(v.selectedCategory ? v.selectedCategory->categoryPath
                                                                              : shell.runSetupPreferredCategoryPath);
    // Both branches are existing strings, so this reference and the next point into
    // v.selectedCategory or the shell state without a copy. Neither may be reassigned before the
    // field definitions are resolved.
    const std::string& categoryID = v.selectedCategory ? v.selectedCategory->categoryID
                                                       : shell.runSetupPreferredCategoryID;
    const std::string& categoryPath = v.selectedCategory ? v.selectedCategory->categoryPath
                                                         : shell.runSetupPreferredCategoryPath;
    v.runContextComposition = runContextComposition(categoryID, categoryPath);
    // Uses the same ID and path as the run context above, together with the metadata the sheet's
    // refresh task fetches and the values entered so far.
    v.resolvedFieldDefinitions = RunSetupCategoryDefaultsCoordinator::resolvedFieldDefinitions(
        {.categoryID = categoryID,
         .categoryPath = categoryPath,
         .categoryMetadata = shell.runSetupCategoryMetadata,
         .fieldValuesByName = shell.runSetupFieldValuesByName},
        DraftWorkflowRuleBundles::runSetupCategoryDefaultsDependencies());

    // The account data, read once.
    const std::optional<EbayAccountDataSnapshot> account = store_.cachedEbayAccountData(environment);
    // Without cached account data the policies, store categories and country code stay empty, and
    // the option lists below are built from those empty lists.
    if (account) {
        v.fulfillmentPolicies = account->policies.fulfillmentPolicies;
        v.paymentPolicies = account->policies.paymentPolicies;
        v.returnPolicies = account->policies.returnPolicies;
        v.storeCategories = account->storeCategories;
        v.defaultCountryCode = EbayCountryResolver::defaultCountryCode(account->identity.registrationMarketplaceID,
                                                                       std::nullopt);
    }
    v.fulfillmentPolicyOptions = Rules::policyOptions(v.fulfillmentPolicies);
    v.paymentPolicyOptions = Rules::policyOptions(v.paymentPolicies);
    v.returnPolicyOptions = Rules::policyOptions(v.returnPolicies);
    // Takes the optional itself, so missing account data also yields a mode. followTaskKeys
    // applies the same rule to the same cached data, which keeps the catalog load in step with the
    // mode shown.
    v.draftDefaultsMode = Rules::draftDefaultsMode(account);

    // Legacy shipping and returns.
    v.marketplaceID = form_.activeDraftMarketplaceIDForMassUpdate();
    // The effective default is a text; it is normalized to a boolean here, so the rate type rule
    // and the QML property work from one interpretation.
    v.freeShipping = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        form_.runSetupEffectiveDraftDefaultFieldValue(std::string(FieldKey::legacyFreeShipping)));
    v.returnsAccepted = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        form_.runSetupEffectiveDraftDefaultFieldValue(std::string(FieldKey::legacyReturnsAccepted)));
    // Has to come after freeShipping, which it takes as input, and before the service lists, which
    // are chosen by the resulting rate type.
    v.shippingRateType = Rules::shippingRateType(
        v.freeShipping, form_.runSetupEffectiveDraftDefaultFieldValue(std::string(FieldKey::legacyShippingRateType)));
    v.internationalShippingEnabled = form_.internationalShippingEnabled();
    // Reads what is cached and starts no load; loading is the sheet's task, and the catalog's
    // change signal brings the computation back here.
    const auto catalog = store_.ebayAccount()->cachedEbayShippingServiceCatalog(environment);
    v.domesticServices = LegacyShippingServiceOptions::ebayLegacyShippingServices(catalog, v.marketplaceID,
                                                                                  v.shippingRateType);
    v.domesticServiceOptions = Rules::serviceOptions(v.domesticServices);
    v.internationalServices = LegacyShippingServiceOptions::ebayLegacyInternationalShippingServices(
        catalog, v.marketplaceID, v.shippingRateType);
    v.internationalServiceOptions = Rules::serviceOptions(v.internationalServices);
    // One snapshot supplies both entry lists, so the domestic and international rows come from the
    // same state of the form.
    const TradingShippingDetailsSnapshot editable = form_.editableRunSetupDraftDefaultLegacyShippingDetails();
    v.editableDomesticServiceEntries = editable.domesticServices;
    v.editableInternationalServiceEntries = editable.internationalServices;

    // Store categories.
    const StoreCategoryEditorOptions storeOptions = StoreCategoryCoordinator::editorOptions(
        v.storeCategories, SavedDraftFieldEditorRules::normalizedAllowedValues);
    // The IDs and the option list are taken from the same editor options, so they describe the
    // same set of store categories.
    v.storeCategoryIDs = storeOptions.categoryIDs;
    v.storeCategoryOptions = Rules::storeCategoryOptions(storeOptions);

    // Flags.
    v.categoryDefaultsShown = Rules::showsCategoryDefaults(preset);
    v.draftDefaultsShown = Rules::showsDraftDefaults(preset);
    v.fixedCategory = Rules::hasFixedCategory(preset);

    // Templates of this preset.
    if (const auto id = shell.activeRunSetupTemplateID) {
        // The shell can still hold the ID of a template the store no longer finds. activeTemplate
        // then stays empty, and the banner and the save-as-new choice disappear with it. A found
        // template is copied, so the cache does not depend on the store's object.
        if (const RunSetupTemplate* found = store_.runs()->runSetupTemplateWithID(*id)) v.activeTemplate = *found;
    }
    // Filtered by the preset passed in, not the open one, so a direct call for another preset gets
    // that preset's templates.
    v.pinnedTemplates = Rules::templatesForPreset(store_.runs()->pinnedRunSetupTemplates(), preset.id);
    v.recentTemplates = Rules::templatesForPreset(store_.runs()->recentRunSetupTemplates(), preset.id);
    return v;
}

// The single way to the computed values for the getters. It is const although it fills the cache,
// which is why the cache, the counter and the kept composition are mutable.
const RunSetupSheetInputs::Cache& RunSetupSheetInputs::cache() const
{
    if (cache_) return *cache_;
    auto cache = std::make_unique<Cache>();
    // Bindings may read the properties while the sheet is closed; the fallback preset gives them a
    // full set of values instead of a special case in each getter.
    cache->values = computeValues(runPresetDefinition(openPresetID().value_or(RunPresetID::generalItemIdentification)));
    // Refers into the heap object, so it would survive the move of the unique_ptr at the end.
    const RunSetupSheetInputValues& v = cache->values;
    for (const RunSetupResolvedFieldDefinition& field : v.resolvedFieldDefinitions) {
        cache->resolvedFieldDefinitions << QVariantMap{
            {QStringLiteral("id"), inputsText(field.id())},
            {QStringLiteral("fieldName"), inputsText(field.fieldName)},
            {QStringLiteral("placeholder"), inputsText(field.placeholder)},
            {QStringLiteral("allowedValues"), inputsTextList(field.allowedValues)}};
    }
    cache->fulfillmentPolicyOptions = searchableOptionVariants(v.fulfillmentPolicyOptions);
    cache->paymentPolicyOptions = searchableOptionVariants(v.paymentPolicyOptions);
    cache->returnPolicyOptions = searchableOptionVariants(v.returnPolicyOptions);
    cache->domesticServiceOptions = searchableOptionVariants(v.domesticServiceOptions);
    cache->internationalServiceOptions = searchableOptionVariants(v.internationalServiceOptions);
    cache->storeCategoryOptions = searchableOptionVariants(v.storeCategoryOptions);
    cache->storeCategoryIDs = inputsTextList(v.storeCategoryIDs);
    // Without a composition the name list stays empty; hasRunContextComposition tells this apart
    // from a composition that has no layers.
    if (v.runContextComposition) {
        for (const RunContextDefinition& layer : v.runContextComposition->layers) {
            cache->runContextLayerNames << inputsText(layer.displayName);
        }
    }
    // Stored last: if the computation or a conversion throws, cache_ stays empty and the next
    // reading starts over instead of finding half-filled lists.
    cache_ = std::move(cache);
    return *cache_;
}

// The reference holds until the next invalidate(). Code that changes the form or store in between
// must fetch it again.
const RunSetupSheetInputValues& RunSetupSheetInputs::values() const { return cache().values; }

QString RunSetupSheetInputs::presetID() const { return inputsText(std::string(rawValue(values().preset.id))); }

QString RunSetupSheetInputs::workflowName() const { return inputsText(values().preset.workflowName); }

bool RunSetupSheetInputs::isFastID() const { return Rules::isFastIDPreset(values().preset); }

int RunSetupSheetInputs::availableCategoryCount() const
{
    // Converted because the QML property is an int, while the vector's size is an unsigned type.
    return static_cast<int>(values().availableCategories->size());
}

QString RunSetupSheetInputs::selectedCategoryLabel() const { return inputsText(values().selectedCategoryLabel); }

QStringList RunSetupSheetInputs::runContextLayerNames() const { return cache().runContextLayerNames; }

QString RunSetupSheetInputs::runContextSelectedName() const
{
    const auto& composition = values().runContextComposition;
    return composition ? inputsText(composition->selectedContext.displayName) : QString();
}

// This and the other list getters return a QVariantList by value; Qt shares its data implicitly,
// so the copy does not duplicate the entries.
QVariantList RunSetupSheetInputs::resolvedFieldDefinitions() const { return cache().resolvedFieldDefinitions; }

QVariantList RunSetupSheetInputs::fulfillmentPolicyOptions() const { return cache().fulfillmentPolicyOptions; }

QVariantList RunSetupSheetInputs::paymentPolicyOptions() const { return cache().paymentPolicyOptions; }

QVariantList RunSetupSheetInputs::returnPolicyOptions() const { return cache().returnPolicyOptions; }

QString RunSetupSheetInputs::defaultCountryCode() const { return inputsText(values().defaultCountryCode); }

// Does not touch cache(), so reading a constant list after an invalidation does not trigger a
// computation. Its property is still announced by changed(), and each new reading is answered from
// the converted list.
QVariantList RunSetupSheetInputs::countryOptions() const { return constantOptionList(Rules::countryOptions()); }

QVariantList RunSetupSheetInputs::handlingTimeOptions() const
{
    return constantOptionList(Rules::handlingTimeOptions());
}

QString RunSetupSheetInputs::marketplaceID() const { return inputsText(values().marketplaceID); }

QString RunSetupSheetInputs::shippingRateType() const
{
    // The enum's raw value is what QML compares against, so renaming a raw value also affects the
    // QML side.
    return inputsText(std::string(rawValue(values().shippingRateType)));
}

QVariantList RunSetupSheetInputs::domesticServiceOptions() const { return cache().domesticServiceOptions; }

QVariantList RunSetupSheetInputs::internationalServiceOptions() const { return cache().internationalServiceOptions; }

QVariantList RunSetupSheetInputs::returnWindowOptions() const
{
    return constantOptionList(Rules::returnWindowOptions());
}

QVariantList RunSetupSheetInputs::returnsPaidByOptions() const
{
    return constantOptionList(Rules::returnsPaidByOptions());
}

QStringList RunSetupSheetInputs::storeCategoryIDs() const { return cache().storeCategoryIDs; }

QVariantList RunSetupSheetInputs::storeCategoryOptions() const { return cache().storeCategoryOptions; }

QVariantList RunSetupSheetInputs::photosPerRowOptions() const
{
    return constantOptionList(Rules::photosPerRowOptions());
}

QString RunSetupSheetInputs::draftDefaultsMode() const
{
    return inputsText(std::string(rawValue(values().draftDefaultsMode)));
}

QString RunSetupSheetInputs::activeTemplateName() const
{
    // Empty when no template is in use and also when the active ID was not found;
    // hasActiveTemplate is false in both cases.
    const auto& active = values().activeTemplate;
    return active ? inputsText(active->name) : QString();
}

} // namespace quendral
