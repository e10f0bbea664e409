/*
 * Exercises the run setup form through a real content view on top of a test store, checking the
 * resulting shell state, instructions buffer and files rather than the form's internals. Edits go
 * in through the form's methods, land in the view's shell state, and are read back from there or
 * through the form's getters. Draft defaults and categories come from files the tests write to the
 * store's own paths, so a file has to be written before the question that depends on it. Seller
 * data is also needed first where a test expects stored shipping or postal defaults. Work handed
 * to the store's jobs is waited for by pumping events.
 */
#include "QuendralMornex/RunSetup/RunSetupForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
namespace Key = EbayDraftPublishFieldKey;

// The preset most tests pass to the form. Its id is what appears as "general-item-identification"
// at the front of the category selection keys below.
const RunPresetDefinition& draftBuilder() { return runPresetDefinition(RunPresetID::generalItemIdentification); }

// The view is a member while the store fixture is a base class, so the view is destroyed first and
// never outlives the store it was built on.
struct RunSetupFormTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    // Borrowed from the view, which has to stay alive for as long as this pointer is used.
    RunSetupForm* form = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        form = view->runSetupForm();
    }
    // Goes through the view on each call, so an expectation written after an edit sees the state
    // as it is then, not as it was at the start of the test.
    const ShellViewState& shell() const { return view->viewState().shellState(); }

    // Each row is a category id, a tab and the full path, as in "261068\tToys & Hobbies > Building
    // Toys". The tree id header and a blank line are put in front here, so callers pass rows only.
    // The path is the one for no marketplace, the same one the category file test opens.
    void writeLeafCategories(std::string_view lines)
    {
        files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                               "# category_tree_id: 0\n\n" + std::string(lines));
    }
    /// Brand required, Color offered: the fields a category shows.
    static DraftCategoryEditMetadata brandAndColor()
    {
        DraftCategoryEditMetadata metadata;
        // The required and recommended lists use the display spelling, while the metadata map is
        // keyed by the normalized name: "Brand" in the list is found under "brand" in the map.
        metadata.requiredFieldNames = {"Brand"};
        metadata.recommendedFieldNames = {"Color"};
        metadata.fieldMetadataByNormalizedName = {{"brand", {.fieldName = "Brand", .allowedValues = {"Acme", "Lego"}}},
                                                  {"color", {.fieldName = "Color", .allowedValues = {"Red", "Blue"}}}};
        return metadata;
    }

    /// A seller of the US marketplace whose account uses legacy (Trading) shipping.
    void signInLegacySeller(const EbayDraftDefaults& defaults)
    {
        // The workspace has to be activated before anything else here, because the storage path at
        // the end dereferences the active workspace id, which must not be empty.
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "form-seller",
                                                                 .username = "form_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        // The account carries the same user id and marketplace as the activated workspace, so the
        // two describe one seller.
        EbayAccountDataSnapshot account;
        account.identity.userID = "form-seller";
        account.identity.registrationMarketplaceID = "EBAY_US";
        account.policies.marketplaceID = "EBAY_US";
        // Not opted in to seller profiles: this is the switch that makes the account a legacy
        // shipping one.
        account.sellerProfileOptedIn = false;
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        const auto& storage = store().sellerWorkspaceStorageCoordinator();
        SellerWorkspaceLocalState state;
        state.draftDefaults = defaults;
        // The defaults go to the workspace's state file and not into the form, so a test that
        // later reads them through the form also covers loading them.
        storage.saveLocalState(state,
                               storage.workspacePaths(*store().activeSellerWorkspaceID(EbayEnvironment::production)));
    }
};

// Packing and applying give back every field as it was, the instructions
// included, untrimmed.
TEST_F(RunSetupFormTest, PackingAndApplyingASnapshotKeepsEveryField)
{
    RunSetupDraftSnapshot snapshot;
    snapshot.additionalInstructions = "  Mention the box \n";
    snapshot.photosPerRowOption = RunPhotosPerRowOption::three;
    snapshot.categorySuggestionsEnabled = false;
    snapshot.fastIdentificationMode = FastIdentificationMode::economy;
    snapshot.llmProviderOverride = LLMProvider::anthropic;
    // The spaces around the value must survive. Applying a snapshot stores what it is given,
    // unlike the field binding, which trims a trailing line break.
    snapshot.knownFieldValuesByFieldName = {{"Brand", " Acme "}};
    // A cleared field is recorded by name and has no entry among the values, which keeps "emptied
    // by the user" distinct from "never filled in".
    snapshot.clearedKnownFieldNames = {"Color"};
    snapshot.preferredCategoryID = "261068";
    snapshot.preferredCategoryPath = "Toys > Blocks";
    snapshot.draftDefaultFieldValuesByFieldName = {{std::string(Key::legacyPostalCode), "97201"}};
    snapshot.clearedDraftDefaultFieldNames = {std::string(Key::legacyCountry)};
    // Brand is one of the fields this metadata shows, so the known value above belongs to the
    // category and the round trip has nothing to prune.
    snapshot.categoryMetadata = brandAndColor();
    snapshot.categoryMetadataStatusMessage = "Loaded.";
    snapshot.activeTemplateID = Uuid::random();

    form->applyRunSetupDraftSnapshot(snapshot);
    EXPECT_EQ(form->currentRunSetupDraftSnapshot(), snapshot);
    // The instructions are held in the view's buffer, so it is checked on its own as well as
    // through the snapshot.
    EXPECT_EQ(view->runSetupInstructionsBuffer()->text(), "  Mention the box \n");
}

// A load result applies its snapshot and refresh flag, prunes the known
// values the category does not show, and drops only what its flags say.
TEST_F(RunSetupFormTest, ALoadResultPrunesHiddenValuesAndClearsOnlyWhatItsFlagsSay)
{
    // Opens the picker, expands a dropdown and sets the suppression flag, so that both keeping and
    // clearing them can be observed.
    view->viewState().updateShellState([](ShellViewState& s) {
        s.runSetupCategoryPickerContext = RunSetupCategoryPickerContext{};
        s.expandedRunSetupDropdownFieldName = "brand";
        s.suppressNextRunSetupDropdownAutoCollapse = true;
    });
    RunSetupLoadResult result;
    result.snapshot.preferredCategoryID = "261068";
    result.snapshot.categoryMetadata = brandAndColor();
    // Material is in neither the required nor the recommended list of this metadata, so of the two
    // values only Brand is left after loading.
    result.snapshot.knownFieldValuesByFieldName = {{"Brand", "Acme"}, {"Material", "Oak"}};
    result.isRefreshingCategoryMetadata = true;

    // The three clearing flags still have their default values in this first pass, and the picker,
    // the dropdown and the suppression all stay as they were.
    form->applyRunSetupLoadResult(result, draftBuilder());
    EXPECT_TRUE(shell().runSetupIsRefreshingCategoryMetadata);
    EXPECT_EQ(shell().runSetupFieldValuesByName, (std::map<std::string, std::string>{{"Brand", "Acme"}}));
    EXPECT_NE(shell().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, "brand");
    EXPECT_TRUE(shell().suppressNextRunSetupDropdownAutoCollapse);

    // The same result is applied a second time with only the flags changed, so whatever differs
    // afterwards comes from them.
    result.shouldClearPickerContext = result.shouldClearExpandedDropdownFieldName =
        result.shouldResetDropdownAutoCollapseSuppression = true;
    form->applyRunSetupLoadResult(result, draftBuilder());
    EXPECT_EQ(shell().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, std::nullopt);
    EXPECT_FALSE(shell().suppressNextRunSetupDropdownAutoCollapse);
}

// The category choice: the key follows the stored category a preferred id
// names; choosing one (or none) ends any refresh and closes the picker and
// the dropdown; a known field typed for a field the category hides goes.
TEST_F(RunSetupFormTest, ChoosingACategoryClosesThePickerAndKeysTheRefresh)
{
    writeLeafCategories("261068\tToys & Hobbies > Building Toys\n139971\tVideo Games > Consoles\n");
    // The key is preset id, category id and category path joined by "|". With no category chosen
    // the last two parts are empty, which leaves the two trailing bars.
    EXPECT_EQ(form->runSetupCategorySelectionKey(draftBuilder()), "general-item-identification||");

    // Puts the form in the middle of a refresh with the picker and a dropdown open and a value
    // typed, so that each of these has something to lose when the category changes.
    view->viewState().updateShellState([](ShellViewState& s) {
        s.runSetupIsRefreshingCategoryMetadata = true;
        s.runSetupCategoryPickerContext = RunSetupCategoryPickerContext{};
        s.expandedRunSetupDropdownFieldName = "brand";
        s.runSetupFieldValuesByName = {{"Brand", "Acme"}};
    });
    // Choosing 139971 fills both remaining parts of the key, the id and the path.
    form->setRunSetupSelectedCategory(EbayCategoryOption{"139971", "Video Games > Consoles"}, draftBuilder());
    EXPECT_EQ(shell().runSetupPreferredCategoryID, "139971");
    EXPECT_EQ(form->runSetupCategorySelectionKey(draftBuilder()),
              "general-item-identification|139971|Video Games > Consoles");
    EXPECT_FALSE(shell().runSetupIsRefreshingCategoryMetadata);
    EXPECT_EQ(shell().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, std::nullopt);
    EXPECT_TRUE(shell().runSetupFieldValuesByName.empty()) << "another category drops the known values";

    // The category metadata is set by hand, without a refresh, so the two edits that follow are
    // judged against a known list of fields.
    view->viewState().updateShellState([](ShellViewState& s) {
        s.runSetupCategoryPickerContext = RunSetupCategoryPickerContext{};
        s.activeRunSetupPresetID = RunPresetID::generalItemIdentification;
        s.runSetupCategoryMetadata = brandAndColor();
    });
    form->setRunSetupFieldValue("Acme", "Brand");
    // Material is not a field of this metadata, so the value is not kept and Brand stays the only
    // entry.
    form->setRunSetupFieldValue("Oak", "Material");
    EXPECT_EQ(shell().runSetupFieldValuesByName, (std::map<std::string, std::string>{{"Brand", "Acme"}}));

    // Passing no category is a choice too: it closes the picker and brings the key back to its
    // empty form.
    form->setRunSetupSelectedCategory(std::nullopt, draftBuilder());
    EXPECT_EQ(shell().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_EQ(form->runSetupCategorySelectionKey(draftBuilder()), "general-item-identification||");
}

// The stored categories come from the store's shared leaf file, read once
// however often the form asks, and again only when the file changes.
TEST_F(RunSetupFormTest, TheCategoryFileIsReadOncePerChange)
{
    writeLeafCategories("261068\tToys & Hobbies > Building Toys\n");
    // Asks for the file by the path the form's categories come from, so its load counter also
    // counts reads made on behalf of the form.
    const auto file = store().ebayAccount()->leafCategoryFile(store().ebayCategoryStorageURLs(std::nullopt).hierarchy);
    // The count is compared with this starting point because the file may or may not have been
    // loaded by now. The first request below may add one load and the twenty key lookups none,
    // hence the upper bound of before + 1 instead of an exact number.
    const int before = file->loadCount();
    const auto first = form->storedCategoryOptions();
    for (int i = 0; i < 20; ++i) (void)form->runSetupCategorySelectionKey(draftBuilder());
    EXPECT_EQ(form->storedCategoryOptions(), first) << "the same list, not a copy";
    EXPECT_LE(file->loadCount(), before + 1);
    ASSERT_EQ(first->size(), 1u);
}

// The metadata refresh runs on the store's workers and ends on the form: the
// stored field catalog knows nothing of the category, so the fields stay as
// typed and the refresh flag goes down again.
TEST_F(RunSetupFormTest, TheMetadataRefreshEndsOnTheForm)
{
    writeLeafCategories("261068\tToys & Hobbies > Building Toys\n");
    form->setRunSetupSelectedCategory(EbayCategoryOption{"261068", "Toys & Hobbies > Building Toys"}, draftBuilder());
    // Typed after the category is chosen, since changing the category drops the known values.
    form->setRunSetupFieldValue("Acme", "Brand");
    form->refreshRunSetupCategoryMetadata(draftBuilder());
    // The refresh finishes through the event loop, so events have to be processed until no job is
    // pending. Checking the flag right after the call would only show the refresh under way.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return store().jobs().pendingJobCount() == 0; }));
    EXPECT_FALSE(shell().runSetupIsRefreshingCategoryMetadata);
    // Whatever the outcome is reported as, the loading message must not be left standing once the
    // job is over.
    EXPECT_NE(shell().runSetupCategoryMetadataStatusMessage,
              std::optional<std::string>(RunSetupCategoryWorkflowCoordinator::loadingStatusMessage));
    EXPECT_EQ(shell().runSetupFieldValuesByName, (std::map<std::string, std::string>{{"Brand", "Acme"}}));
}

// Opening a template shows its preset's screen and opens the form for it.
TEST_F(RunSetupFormTest, OpeningATemplateSwitchesToItsPresetsScreen)
{
    RunSetupTemplate fastTemplate;
    fastTemplate.id = Uuid::random();
    fastTemplate.name = "Quick look";
    // The configuration alone decides the screen: this one leads to the fast identification
    // preset, while the default-constructed one further down leads to the draft builder.
    fastTemplate.configuration = RunSessionConfiguration::fastItemIdentification();
    fastTemplate.configuration.additionalInstructions = "Coins only";
    form->presentRunSetup(fastTemplate);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::fastID);
    EXPECT_EQ(shell().activeRunSetupPresetID, RunPresetID::fastItemIdentification);
    EXPECT_EQ(shell().activeRunSetupTemplateID, fastTemplate.id);
    EXPECT_EQ(view->runSetupInstructionsBuffer()->text(), "Coins only");

    RunSetupTemplate builderTemplate;
    builderTemplate.id = Uuid::random();
    builderTemplate.configuration = RunSessionConfiguration{};
    // Presented while the first template is still open, so the second one has to replace both the
    // screen mode and the active preset.
    form->presentRunSetup(builderTemplate);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_EQ(shell().activeRunSetupPresetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(form->activeDraftMarketplaceIDForMassUpdate(), "") << "no seller workspace yet";
}

// Known fields and draft defaults as the controls bind them.
TEST_F(RunSetupFormTest, FieldBindingsTrimLineBreaksAndMatchNamesByKey)
{
    auto brand = form->runSetupFieldBinding("Brand");
    brand.set("Acme\n");
    EXPECT_EQ(brand.get(), "Acme");
    // "brand " and "Brand" are the same field once normalized. The new value replaces the old
    // entry and takes over its spelling, so the map ends up with the single key "brand " instead
    // of two rival entries.
    form->runSetupFieldBinding("brand ").set("Lego");
    EXPECT_EQ(shell().runSetupFieldValuesByName, (std::map<std::string, std::string>{{"brand ", "Lego"}}));
    // A value of blanks counts as clearing the field, and the cleared name is recorded in the
    // spelling of the binding that was used.
    brand.set("   ");
    EXPECT_EQ(shell().runSetupClearedFieldNames, (std::set<std::string>{"Brand"}));

    signInLegacySeller({.legacyPostalCode = "97201", .legacyDispatchTimeMax = "2"});
    auto postalCode = form->runSetupDraftDefaultFieldBinding(std::string(Key::legacyPostalCode));
    EXPECT_EQ(postalCode.get(), "97201") << "the stored default";
    // Clearing has to be remembered explicitly. Without that, an empty edit would look like no
    // edit, and reading would fall back to the stored 97201.
    postalCode.set("  ");
    EXPECT_EQ(postalCode.get(), "") << "cleared: the stored default does not come back";
    // The dispatch time was never edited, so clearing the postal code leaves its stored default in
    // effect.
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(std::string(Key::legacyDispatchTimeMax)), "2");
}

// The four flat shipping fields and the legacy details follow each other;
// a decimal comma is read as one ("1,50" is 1.50, not 150).
TEST_F(RunSetupFormTest, ShippingEditsKeepTheDetailsAndFlatFieldsInStep)
{
    signInLegacySeller({.legacyShippingRateType = "flat", .legacyShippingServiceCode = "USPSGround"});
    // No details have been edited yet, so they are derived from the flat defaults: one service
    // code gives one domestic service.
    EXPECT_EQ(form->editableRunSetupDraftDefaultLegacyShippingDetails().domesticServices.size(), 1u);

    // The edit is normalized once and shows up on both sides: "1,50" becomes "1.50" in the first
    // domestic service and in the flat cost field.
    form->setRunSetupDraftDefaultShippingFieldValue(std::string(Key::legacyShippingCost), "1,50");
    // Stops the test here if the edit created no details, because the lines below dereference
    // them.
    ASSERT_TRUE(shell().runSetupDraftDefaultLegacyShippingDetails);
    EXPECT_EQ(shell().runSetupDraftDefaultLegacyShippingDetails->domesticServices.front().cost, "1.50");
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(std::string(Key::legacyShippingCost)), "1.50");
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(std::string(Key::legacyShippingServiceCode)), "USPSGround");

    // Free shipping: the cost becomes "0" and is mirrored back.
    form->setRunSetupDraftDefaultShippingFieldValue(std::string(Key::legacyFreeShipping), "true");
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(std::string(Key::legacyShippingCost)), "0");

    // A calculated rate empties the mirrored cost and free shipping.
    form->setRunSetupDraftDefaultShippingFieldValue(std::string(Key::legacyFreeShipping), "false");
    // The flat field takes the lowercase "calculated", while the details hold the capitalized
    // "Calculated".
    form->setRunSetupDraftDefaultShippingFieldValue(std::string(Key::legacyShippingRateType), "calculated");
    EXPECT_EQ(shell().runSetupDraftDefaultLegacyShippingDetails->shippingType, "Calculated");
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(std::string(Key::legacyShippingCost)), "");
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(std::string(Key::legacyFreeShipping)), "");

    // International on and off: a flat international half; off keeps the domestic rate.
    form->setInternationalShippingEnabled(true);
    EXPECT_TRUE(form->internationalShippingEnabled());
    EXPECT_EQ(shell().runSetupDraftDefaultLegacyShippingDetails->shippingType, "Calculated");
    form->setInternationalShippingEnabled(false);
    // Switching off empties the services and the ship-to locations together, so no destination is
    // left behind without a service.
    EXPECT_FALSE(form->internationalShippingEnabled());
    EXPECT_TRUE(shell().runSetupDraftDefaultLegacyShippingDetails->internationalServices.empty());
    EXPECT_TRUE(shell().runSetupDraftDefaultLegacyShippingDetails->shipToLocations.empty());
    EXPECT_EQ(shell().runSetupDraftDefaultLegacyShippingDetails->shippingType, "Calculated");
}

// The starting values are read from the workspace's state file once, and
// again only when the file or the account data change.
TEST_F(RunSetupFormTest, StartingValuesAreReadAgainOnlyWhenTheirSourcesChange)
{
    signInLegacySeller({.legacyPostalCode = "97201"});
    const std::string key(Key::legacyPostalCode);
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(key), "97201");
    // Taken after the first read, which has already loaded the file. The ten reads that follow
    // must therefore add nothing to the count.
    const int reads = form->draftDefaults().loadCount();
    for (int i = 0; i < 10; ++i) (void)form->runSetupEffectiveDraftDefaultFieldValue(key);
    EXPECT_EQ(form->draftDefaults().loadCount(), reads);

    const auto& storage = store().sellerWorkspaceStorageCoordinator();
    SellerWorkspaceLocalState state;
    state.draftDefaults.legacyPostalCode = "10001-0001";
    // Rewrites the state file behind the form's back. Nothing tells the form about it, so the next
    // read has to notice the change by itself.
    storage.saveLocalState(state,
                           storage.workspacePaths(*store().activeSellerWorkspaceID(EbayEnvironment::production)));
    EXPECT_EQ(form->runSetupEffectiveDraftDefaultFieldValue(key), "10001-0001");
}

// The policy id is matched without regard to case or surrounding spaces, so " p-1 " finds "P-1",
// and the name " Ground " is shown trimmed. An id that is not in the list keeps a label containing
// the id, so the user can see which policy is gone, while a blank id gives an empty label.
TEST_F(RunSetupFormTest, PolicyAndStoreCategoryLabels)
{
    const std::vector<EbayPolicySummary> policies = {{.policyID = "P-1", .name = " Ground "}};
    EXPECT_EQ(RunSetupForm::runSetupSelectedPolicyLabel("  ", policies), "");
    EXPECT_EQ(RunSetupForm::runSetupSelectedPolicyLabel(" p-1 ", policies), "Ground");
    EXPECT_EQ(RunSetupForm::runSetupSelectedPolicyLabel("P-9", policies), "Unavailable policy [P-9]");
    EXPECT_EQ(RunSetupForm::runSetupSelectedStoreCategoryLabel(" ", {}), "");
}

// Saving as a new template, saving into the active one, and continuing.
TEST_F(RunSetupFormTest, TemplateSavesAndContinueApplyWhatTheStoreDid)
{
    // Into the active template without one: refused, nothing changes.
    EXPECT_FALSE(form->saveActiveRunSetupTemplate(draftBuilder()));

    form->beginSavingCurrentRunSetupAsTemplate(draftBuilder());
    ASSERT_TRUE(shell().runSetupTemplateSaveContext);
    // Copied out of the state, because a successful save resets the optional there and a reference
    // into it would no longer be usable.
    const RunSetupTemplateSaveContext context = *shell().runSetupTemplateSaveContext;
    EXPECT_FALSE(context.initialName.empty());

    // A blank name: refused with the store's message, the sheet stays open.
    EXPECT_FALSE(form->saveRunSetupTemplate("  ", false, context));
    EXPECT_EQ(store().lastErrorMessage(), "Template name is required.");
    EXPECT_TRUE(shell().runSetupTemplateSaveContext);

    // The new template takes its instructions from the live buffer at the moment of saving, not
    // from the time the sheet was opened.
    view->runSetupInstructionsBuffer()->setText("Note scratches");
    ASSERT_TRUE(form->saveRunSetupTemplate("Shelf", true, context));
    EXPECT_EQ(shell().runSetupTemplateSaveContext, std::nullopt);
    ASSERT_EQ(store().runs()->runSetupTemplates().size(), 1u);
    // A copy as well: the next save changes the stored template, and the id is still needed for
    // the checks after it.
    const RunSetupTemplate saved = store().runs()->runSetupTemplates().front();
    EXPECT_EQ(shell().activeRunSetupTemplateID, saved.id);
    EXPECT_EQ(saved.configuration.additionalInstructions, "Note scratches");

    view->runSetupInstructionsBuffer()->setText("Note dents");
    // The same call that was refused at the top now succeeds, because saving the new template also
    // made it the active one.
    EXPECT_TRUE(form->saveActiveRunSetupTemplate(draftBuilder()));
    ASSERT_EQ(store().runs()->runSetupTemplates().size(), 1u) << "saved into, not beside";
    EXPECT_EQ(store().runs()->runSetupTemplates().front().configuration.additionalInstructions, "Note dents");

    // Continue: the configuration applied, the form closed, the screen switched.
    view->viewState().updateShellState(
        [](ShellViewState& s) { s.activeRunSetupPresetID = RunPresetID::generalItemIdentification; });
    form->applyRunSetupAndContinue(RunPresetID::generalItemIdentification);
    EXPECT_TRUE(shell().hasCompletedWorkflowSetup);
    EXPECT_EQ(shell().activeRunSetupPresetID, std::nullopt);
    // The form's active template carries over to the workflow when the user continues.
    EXPECT_EQ(shell().currentWorkflowTemplateID, saved.id);
    EXPECT_EQ(store().runs()->activeRunConfiguration().additionalInstructions, "Note dents");
}

// A fixed photo count begins the fixed-count build; while a run is in
// progress the store refuses it, and the continue changes nothing.
TEST_F(RunSetupFormTest, AContinueTheStoreRefusesLeavesTheFormOpen)
{
    // Three photos per row is the fixed count that sends the continue down the row build path.
    view->viewState().updateShellState([](ShellViewState& s) {
        s.activeRunSetupPresetID = RunPresetID::generalItemIdentification;
        s.runSetupPhotosPerRowOption = RunPhotosPerRowOption::three;
    });
    store().runs()->setIsRunningRows(true);
    form->applyRunSetupAndContinue(RunPresetID::generalItemIdentification);
    EXPECT_EQ(shell().activeRunSetupPresetID, RunPresetID::generalItemIdentification);
    EXPECT_FALSE(shell().hasCompletedWorkflowSetup);

    store().runs()->setIsRunningRows(false);
    // Nothing is set up again before this second attempt. It succeeds because the refusal left the
    // preset and the photo count in place.
    form->applyRunSetupAndContinue(RunPresetID::generalItemIdentification);
    EXPECT_TRUE(store().isFixedCountRowBuildActive());
    EXPECT_EQ(shell().activeRunSetupPresetID, std::nullopt);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::draftBuilder);
}

// With no seller workspace the pending workspace's stored defaults are used.
TEST_F(RunSetupFormTest, WithoutASellerWorkspaceThePendingDefaultsAreUsed)
{
    const auto& storage = store().sellerWorkspaceStorageCoordinator();
    SellerWorkspaceLocalState state;
    state.draftDefaults.legacyPostalCode = "60601";
    // Written to the production environment's pending paths without activating any workspace. The
    // defaults then have to reach the preparation request, which is what a run would be started
    // from.
    storage.saveLocalState(state, storage.pendingWorkspacePaths(EbayEnvironment::production));
    EXPECT_EQ(form->currentRunSetupSessionPreparationRequest(draftBuilder()).draftDefaults.legacyPostalCode, "60601");
}

} // namespace
} // namespace quendral
