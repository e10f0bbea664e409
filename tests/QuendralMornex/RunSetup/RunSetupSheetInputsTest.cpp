/*
 * Checks the values a run setup sheet shows by building a real ContentView over the fixture store
 * and reading its RunSetupSheetInputs. Tests change the sources, namely the shell state, the
 * form's draft defaults, the account data, the category file and the saved templates, then read
 * the results back through getters or values(). Nothing is pushed into the inputs object directly,
 * so each expectation also covers the route from source to input. A preset is opened before the
 * inputs are read, since the flags and template lists depend on it. The last test covers the
 * caching and the changed signal that the other tests rely on without checking.
 */
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace Key = EbayDraftPublishFieldKey;

// The view is a member and the store fixture a base class, so the view is destroyed before the
// fixture that supplies store(). inputs and form are plain pointers obtained from the view and
// must be fetched again if a test ever replaces it.
struct RunSetupSheetInputsTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    RunSetupSheetInputs* inputs = nullptr;
    RunSetupForm* form = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        inputs = view->runSetupSheetInputs();
        form = view->runSetupForm();
    }
    // Opening means setting the active preset id in the shell state; no window is needed. Calling
    // it again switches the same inputs object to another preset.
    void open(RunPresetID preset)
    {
        view->viewState().updateShellState([preset](ShellViewState& s) { s.activeRunSetupPresetID = preset; });
    }
    // Takes the snapshot by value because it fills in the identity below; the caller's copy stays
    // unchanged and can be passed again.
    void signIn(bool optedIn, EbayAccountDataSnapshot account = {})
    {
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "inputs-seller",
                                                                 .username = "inputs_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        // The seller id and marketplace repeat those of the activated workspace, so callers supply
        // just the policies and store categories they want to test.
        account.identity.userID = "inputs-seller";
        account.identity.registrationMarketplaceID = "EBAY_US";
        account.policies.marketplaceID = "EBAY_US";
        account.sellerProfileOptedIn = optedIn;
        // The entry is keyed by production, the same environment the workspace was activated with.
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }
    RunSetupTemplate saveTemplate(const std::string& name, bool pinned, RunPresetID preset)
    {
        // The preset itself is not passed to the store; the configuration is what ties a template
        // to it. Any preset other than fast identification gets the default configuration, so a
        // third preset would need its own branch here.
        RunSessionConfiguration configuration = preset == RunPresetID::fastItemIdentification
                                                    ? RunSessionConfiguration::fastItemIdentification()
                                                    : RunSessionConfiguration{};
        // Moves the time on before each save so that no two templates share a moment; the template
        // test expects the later save first.
        now = now + std::chrono::seconds(1);
        const auto saved = store().runs()->saveRunSetupTemplate(name, pinned, configuration, std::nullopt);
        EXPECT_TRUE(saved.has_value());
        return *saved;
    }
};

TEST_F(RunSetupSheetInputsTest, PresetFlagsAndFixedLists)
{
    open(RunPresetID::fastItemIdentification);
    EXPECT_TRUE(inputs->isFastID());
    EXPECT_EQ(inputs->presetID(), "fast-item-identification");
    EXPECT_EQ(inputs->workflowName(), "Fast ID");
    EXPECT_FALSE(inputs->categoryDefaultsShown());
    EXPECT_FALSE(inputs->draftDefaultsShown());
    EXPECT_FALSE(inputs->fixedCategory());

    // Switches presets on the same inputs object, so flags left over from the fast preset would
    // show up here.
    open(RunPresetID::generalItemIdentification);
    EXPECT_FALSE(inputs->isFastID());
    EXPECT_TRUE(inputs->categoryDefaultsShown());
    EXPECT_TRUE(inputs->draftDefaultsShown());
    EXPECT_FALSE(inputs->fixedCategory());
    EXPECT_EQ(inputs->photosPerRowOptions().size(), 13);
    EXPECT_EQ(inputs->photosPerRowOptions().front().toMap().value("label"), "Custom");
    EXPECT_EQ(inputs->handlingTimeOptions().size(), 4);
    EXPECT_EQ(inputs->returnsPaidByOptions().size(), 2);
    // A lower bound is enough here, so the test does not depend on the exact length of the country
    // list.
    EXPECT_GT(inputs->countryOptions().size(), 100);
}

// Without account data everything the account gives is empty; with it the
// policies (named or not), store categories, country and mode follow it.
TEST_F(RunSetupSheetInputsTest, AccountInputsFollowTheCachedAccountData)
{
    open(RunPresetID::generalItemIdentification);
    EXPECT_TRUE(inputs->fulfillmentPolicyOptions().isEmpty());
    EXPECT_TRUE(inputs->storeCategoryOptions().isEmpty());
    EXPECT_EQ(inputs->defaultCountryCode(), "");
    EXPECT_EQ(inputs->marketplaceID(), "");
    // With no account the mode is already businessPolicies, so the legacyTrading result further
    // down can come only from account data with opt-in off.
    EXPECT_EQ(inputs->draftDefaultsMode(), "businessPolicies");

    EbayAccountDataSnapshot account;
    // Names are trimmed before use: " Ground  " becomes "Ground", while " " trims to nothing and
    // gets the fallback label. The policy id stays the value in both cases.
    account.policies.fulfillmentPolicies = {{.policyID = "F1", .name = " Ground  "}, {.policyID = "F2", .name = " "}};
    account.policies.returnPolicies = {{.policyID = "R1", .name = "30 days"}};
    account.storeCategories = {{.categoryID = "10", .name = "Shirts"}, {.categoryID = "11", .name = "Hats"}};
    signIn(/*optedIn=*/false, account);
    const QVariantList fulfillment = inputs->fulfillmentPolicyOptions();
    ASSERT_EQ(fulfillment.size(), 2);
    EXPECT_EQ(fulfillment[0].toMap(), (QVariantMap{{"value", "F1"}, {"label", "Ground"}}));
    EXPECT_EQ(fulfillment[1].toMap(), (QVariantMap{{"value", "F2"}, {"label", "Unnamed policy"}}));
    // The snapshot sets no payment policies, so this list stays empty although the account is
    // present.
    EXPECT_TRUE(inputs->paymentPolicyOptions().isEmpty());
    EXPECT_EQ(inputs->returnPolicyOptions().size(), 1);
    EXPECT_EQ(inputs->storeCategoryIDs().size(), 2);
    EXPECT_EQ(inputs->storeCategoryOptions().size(), 2);
    EXPECT_EQ(inputs->defaultCountryCode(), "US");
    EXPECT_EQ(inputs->marketplaceID(), "EBAY_US");
    EXPECT_EQ(inputs->draftDefaultsMode(), "legacyTrading");

    // Same seller and same snapshot with just the opt-in flag turned, which isolates the flag as
    // the cause of the mode change.
    signIn(/*optedIn=*/true, account);
    EXPECT_EQ(inputs->draftDefaultsMode(), "businessPolicies");
}

// The truth test of the stored draft defaults, and the rate type free shipping forces.
TEST_F(RunSetupSheetInputsTest, FreeShippingAndReturnsReadTheTruthTest)
{
    open(RunPresetID::generalItemIdentification);
    // Case and outer spaces are ignored, so " YeS " counts as "yes". The short form "y" is not
    // accepted, and neither is any other text listed as false.
    const std::vector<std::pair<std::string, bool>> cases{{"true", true}, {"TRUE", true}, {" YeS ", true},
                                                          {"on", true},   {"1", true},    {"y", false},
                                                          {"0", false},   {"off", false}, {"no", false}};
    for (const auto& [text, expected] : cases) {
        form->setRunSetupDraftDefaultFieldValue(std::string(Key::legacyReturnsAccepted), text);
        form->setRunSetupDraftDefaultFieldValue(std::string(Key::legacyFreeShipping), text);
        // Stored as calculated in every round so that "flat" can come only from free shipping:
        // "on" gives flat, while "off" leaves calculated visible.
        form->setRunSetupDraftDefaultFieldValue(std::string(Key::legacyShippingRateType), "calculated");
        EXPECT_EQ(inputs->returnsAccepted(), expected) << text;
        EXPECT_EQ(inputs->freeShipping(), expected) << text;
        EXPECT_EQ(inputs->shippingRateType(), expected ? "flat" : "calculated") << text;
    }
    form->setRunSetupDraftDefaultFieldValue(std::string(Key::legacyReturnsAccepted), "");
    EXPECT_FALSE(inputs->returnsAccepted());
    // Free shipping must be off here, or it would force flat by itself and hide how the unknown
    // rate type is handled.
    form->setRunSetupDraftDefaultFieldValue(std::string(Key::legacyFreeShipping), "no");
    form->setRunSetupDraftDefaultFieldValue(std::string(Key::legacyShippingRateType), "freight");
    EXPECT_EQ(inputs->shippingRateType(), "flat") << "an unknown rate type";
}

// The category label comes from the chosen category, else the preferred path;
// with a known category its fields and run context follow.
TEST_F(RunSetupSheetInputsTest, CategoryLabelFieldsAndRunContext)
{
    open(RunPresetID::generalItemIdentification);
    view->viewState().updateShellState([](ShellViewState& s) {
        // No category is chosen yet, so the label has to come from this preferred path. Only the
        // backslash with spaces around it becomes " > "; the bare one in "Action\Figures" stays
        // part of the name.
        s.runSetupPreferredCategoryID = "999";
        s.runSetupPreferredCategoryPath = "Toys \\ Action\\Figures";
    });
    EXPECT_EQ(inputs->selectedCategoryLabel(), "Toys > Action\\Figures");
    EXPECT_EQ(inputs->availableCategoryCount(), 0) << "no category file";

    // One tab-separated line of id and path follows the header and a blank line. The count of 1
    // below shows that neither of those is taken for a category.
    files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                           "# category_tree_id: 0\n\n261068\tToys & Hobbies\\Building Toys\n");
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand"};
    // The map key is the normalized name, which comes back as the field's id "brand", while
    // fieldName keeps the spelling "Brand".
    metadata.fieldMetadataByNormalizedName = {{"brand", {.fieldName = "Brand", .allowedValues = {"Acme", "Lego"}}}};
    form->setRunSetupSelectedCategory(EbayCategoryOption{"261068", "Toys & Hobbies\\Building Toys"},
                                      runPresetDefinition(RunPresetID::generalItemIdentification));
    view->viewState().updateShellState([&metadata](ShellViewState& s) { s.runSetupCategoryMetadata = metadata; });
    EXPECT_EQ(inputs->availableCategoryCount(), 1);
    // The preferred path is still in the shell state, so this also shows that the chosen category
    // wins over it. Here the bare backslash does separate two levels.
    EXPECT_EQ(inputs->selectedCategoryLabel(), "Toys & Hobbies > Building Toys");
    ASSERT_TRUE(inputs->values().selectedCategory);
    EXPECT_EQ(inputs->values().selectedCategory->categoryID, "261068");
    const QVariantList fields = inputs->resolvedFieldDefinitions();
    ASSERT_FALSE(fields.isEmpty());
    // Other fields may be listed too, so the loop searches by name; the flag keeps the test from
    // passing when Brand is absent.
    bool hasBrand = false;
    for (const QVariant& field : fields) {
        const QVariantMap map = field.toMap();
        if (map.value("fieldName") == "Brand") {
            hasBrand = true;
            EXPECT_EQ(map.value("id"), "brand");
            EXPECT_EQ(map.value("allowedValues").toStringList(), (QStringList{"Acme", "Lego"}));
        }
    }
    EXPECT_TRUE(hasBrand);
    // The store seeds its default run contexts: the general context applies.
    EXPECT_TRUE(inputs->hasRunContextComposition());
    EXPECT_FALSE(inputs->runContextLayerNames().isEmpty());
    EXPECT_FALSE(inputs->runContextSelectedName().isEmpty());
}

// Only the open preset's templates, each list in the store's order; the
// active template only while it exists.
TEST_F(RunSetupSheetInputsTest, TemplatesOfTheOpenPreset)
{
    const RunSetupTemplate first = saveTemplate("Cameras", true, RunPresetID::generalItemIdentification);
    // Saved between the two general templates, so a list that ignored the preset would show Coins
    // between Lamps and Cameras.
    saveTemplate("Coins", true, RunPresetID::fastItemIdentification);
    const RunSetupTemplate second = saveTemplate("Lamps", true, RunPresetID::generalItemIdentification);
    const RunSetupTemplate recent = saveTemplate("Books", false, RunPresetID::generalItemIdentification);
    open(RunPresetID::generalItemIdentification);

    // This reference is last used before the shell state changes below; later checks call values()
    // again.
    const auto& pinned = inputs->values().pinnedTemplates;
    ASSERT_EQ(pinned.size(), 2U);
    EXPECT_EQ(pinned[0].id, second.id) << "the store's order: the later save first";
    EXPECT_EQ(pinned[1].id, first.id);
    ASSERT_EQ(inputs->values().recentTemplates.size(), 1U);
    EXPECT_EQ(inputs->values().recentTemplates[0].id, recent.id);
    EXPECT_FALSE(inputs->hasActiveTemplate());

    view->viewState().updateShellState([&first](ShellViewState& s) { s.activeRunSetupTemplateID = first.id; });
    EXPECT_TRUE(inputs->hasActiveTemplate());
    EXPECT_EQ(inputs->activeTemplateName(), "Cameras");
    // The test leaves the deleted id in the shell state, so the active flag has to turn false
    // through the deletion alone.
    ASSERT_TRUE(store().runs()->deleteRunSetupTemplate(first.id));
    EXPECT_FALSE(inputs->hasActiveTemplate()) << "a template that no longer exists";

    open(RunPresetID::fastItemIdentification);
    ASSERT_EQ(inputs->values().pinnedTemplates.size(), 1U);
    EXPECT_EQ(inputs->values().pinnedTemplates[0].name, "Coins");
}

// The inputs are kept between readings and computed again only after a change that can alter them.
TEST_F(RunSetupSheetInputsTest, ComputedOncePerChange)
{
    open(RunPresetID::generalItemIdentification);
    int announced = 0;
    // Connected after the preset is opened, so that change is not counted.
    QObject::connect(inputs, &RunSetupSheetInputs::changed, [&announced] { ++announced; });
    (void)inputs->values();
    // The reading just before fills the cache, making this the baseline; the ten getter calls that
    // follow must not raise it.
    const int computed = inputs->computeCount();
    for (int i = 0; i < 5; ++i) {
        (void)inputs->fulfillmentPolicyOptions();
        (void)inputs->selectedCategoryLabel();
    }
    EXPECT_EQ(inputs->computeCount(), computed);

    // A change the inputs do not read announces nothing.
    view->viewState().updateShellState([](ShellViewState& s) { s.showingRunSetupTemplatePicker = true; });
    EXPECT_EQ(announced, 0);

    form->setRunSetupDraftDefaultFieldValue(std::string(Key::legacyPostalCode), "97201");
    // Checked straight after the setter, with no event loop run, so the signal has to arrive
    // during the call.
    EXPECT_EQ(announced, 1);
    (void)inputs->values();
    (void)inputs->countryOptions();
    // Two readings after one change cost a single computation, whichever input is asked for.
    EXPECT_EQ(inputs->computeCount(), computed + 1);
}

} // namespace
} // namespace quendral
