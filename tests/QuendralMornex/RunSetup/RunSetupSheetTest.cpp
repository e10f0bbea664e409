#include "QuendralMornex/RunSetup/RunSetupSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunSetup/RunSetupFieldControls.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

const RunPresetDefinition& draftBuilder() { return runPresetDefinition(RunPresetID::generalItemIdentification); }

QStringList sectionTitles(const QVariantList& sections)
{
    QStringList titles;
    for (const QVariant& section : sections) titles << section.toMap().value("title").toString();
    return titles;
}

// The sheet over the real form and inputs, with its two tasks recorded
// instead of run, so that each start and cancel can be seen.
struct RunSetupSheetTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::unique_ptr<RunSetupSheet> sheet;
    std::vector<RunPresetID> refreshes;
    std::vector<CancellationToken> refreshTokens;
    std::vector<std::string> catalogLoads;
    std::vector<CancellationToken> catalogTokens;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        sheet = std::make_unique<RunSetupSheet>(view->viewState(), store(), *view->runSetupForm(),
                                                *view->runSetupSheetInputs(), *view->runSetupFieldControls(),
                                                RunSetupSheet::Tasks{.refreshCategoryMetadata =
                                                                         [this](RunPresetID preset) {
                                                                             refreshes.push_back(preset);
                                                                             return refreshTokens.emplace_back();
                                                                         },
                                                                     .loadShippingServiceCatalog =
                                                                         [this](const std::string& marketplaceID) {
                                                                             catalogLoads.push_back(marketplaceID);
                                                                             return catalogTokens.emplace_back();
                                                                         }});
    }
    void TearDown() override
    {
        sheet.reset();
        view.reset();
    }
    const ShellViewState& shell() const { return view->viewState().shellState(); }
    void open(RunPresetID preset)
    {
        view->viewState().updateShellState([preset](ShellViewState& s) { s.activeRunSetupPresetID = preset; });
    }
    void signIn(bool optedIn)
    {
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "sheet-seller",
                                                                 .username = "sheet_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        EbayAccountDataSnapshot account;
        account.identity.userID = "sheet-seller";
        account.identity.registrationMarketplaceID = "EBAY_US";
        account.policies.marketplaceID = "EBAY_US";
        account.sellerProfileOptedIn = optedIn;
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }
};

TEST_F(RunSetupSheetTest, HeaderAndSectionsPerPreset)
{
    EXPECT_FALSE(sheet->isShown());
    EXPECT_TRUE(sheet->sections().isEmpty());

    open(RunPresetID::fastItemIdentification);
    EXPECT_TRUE(sheet->isShown());
    EXPECT_EQ(sheet->setupTitle(), "Fast ID Setup");
    EXPECT_FALSE(sheet->showsDescription());
    EXPECT_EQ(sectionTitles(sheet->sections()),
              (QStringList{"Instructions", "Fast ID Mode", "AI Provider", "Photos Per Group", "Category Suggestions"}));

    open(RunPresetID::generalItemIdentification);
    EXPECT_EQ(sheet->setupTitle(), "Draft Builder Setup");
    EXPECT_TRUE(sheet->showsDescription());
    EXPECT_EQ(sheet->setupDescription().toStdString(), draftBuilder().setupDescription);
    EXPECT_EQ(sectionTitles(sheet->sections()),
              (QStringList{"Instructions", "Listing Description", "AI Provider", "Photos Per Group",
                           "Category Defaults", "Draft Defaults"}));
    EXPECT_EQ(sheet->sections().first().toMap().value("kind"), "instructions");

    // An edit of a field leaves the sections as they are (the form is not rebuilt).
    int sectionChanges = 0;
    QObject::connect(sheet.get(), &RunSetupSheet::sectionsChanged, [&sectionChanges] { ++sectionChanges; });
    view->runSetupForm()->setRunSetupFieldValue("Acme", "Brand");
    view->runSetupForm()->setRunSetupDraftDefaultFieldValue(std::string(EbayDraftPublishFieldKey::legacyPostalCode),
                                                            "97201");
    EXPECT_EQ(sectionChanges, 0);
}

TEST_F(RunSetupSheetTest, TemplateBannerFollowsTheTemplateInUse)
{
    open(RunPresetID::generalItemIdentification);
    EXPECT_FALSE(sheet->hasTemplateBanner());
    const auto saved = store().runs()->saveRunSetupTemplate("Vintage Cameras", true, RunSessionConfiguration{},
                                                            std::nullopt);
    ASSERT_TRUE(saved);
    view->viewState().updateShellState([&saved](ShellViewState& s) { s.activeRunSetupTemplateID = saved->id; });
    EXPECT_TRUE(sheet->hasTemplateBanner());
    EXPECT_EQ(sheet->templateBannerSymbol(), "pin.circle.fill");
    EXPECT_EQ(sheet->templateBannerText(),
              QString::fromUtf8("Template in use: Vintage Cameras \u2022 Save Template updates it in place."));
    ASSERT_TRUE(store().runs()->togglePinnedRunSetupTemplate(saved->id));
    EXPECT_EQ(sheet->templateBannerSymbol(), "bookmark.circle.fill");
    ASSERT_TRUE(store().runs()->deleteRunSetupTemplate(saved->id));
    EXPECT_FALSE(sheet->hasTemplateBanner()) << "an id naming no template";
}

// The first tap after a dropdown opened keeps it open and clears the flag;
// the next closes it; a tap with nothing open only clears the flag.
TEST_F(RunSetupSheetTest, BackdropTapRule)
{
    open(RunPresetID::generalItemIdentification);
    RunSetupFieldControls& controls = *view->runSetupFieldControls();
    controls.toggleDropdown("selection|detaillevel");
    ASSERT_EQ(shell().expandedRunSetupDropdownFieldName, std::optional<std::string>("selection|detaillevel"));
    ASSERT_TRUE(shell().suppressNextRunSetupDropdownAutoCollapse);

    sheet->backdropTapped();
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, std::optional<std::string>("selection|detaillevel"));
    EXPECT_FALSE(shell().suppressNextRunSetupDropdownAutoCollapse);
    sheet->backdropTapped();
    EXPECT_FALSE(shell().expandedRunSetupDropdownFieldName);

    view->viewState().updateShellState([](ShellViewState& s) { s.suppressNextRunSetupDropdownAutoCollapse = true; });
    sheet->backdropTapped();
    EXPECT_FALSE(shell().expandedRunSetupDropdownFieldName);
    EXPECT_FALSE(shell().suppressNextRunSetupDropdownAutoCollapse);
}

TEST_F(RunSetupSheetTest, CancelClosesAndKeepsTheEnteredValues)
{
    open(RunPresetID::generalItemIdentification);
    view->runSetupInstructionsBuffer()->setText("Note any chips.");
    view->runSetupForm()->setRunSetupFieldValue("Acme", "Brand");
    const ShellViewState before = shell();
    sheet->cancel();
    EXPECT_FALSE(shell().activeRunSetupPresetID);
    EXPECT_EQ(shell().runSetupFieldValuesByName, before.runSetupFieldValuesByName);
    EXPECT_EQ(shell().mainScreenMode, before.mainScreenMode);
    EXPECT_FALSE(shell().hasCompletedWorkflowSetup);
    EXPECT_EQ(view->runSetupInstructionsBuffer()->text(), "Note any chips.");
    EXPECT_TRUE(store().runs()->lastUsedRunSetupSnapshotsByPresetID().empty()) << "nothing remembered";
}

TEST_F(RunSetupSheetTest, ContinueClosesOnAcceptanceAndStaysOpenOnRefusal)
{
    // A fixed photo count begins a row build, which the store refuses while a run is under way.
    open(RunPresetID::fastItemIdentification);
    view->viewState().updateShellState(
        [](ShellViewState& s) { s.runSetupPhotosPerRowOption = RunPhotosPerRowOption::three; });
    store().runs()->setIsRunningRows(true);
    const ShellViewState before = shell();
    sheet->continueToRun();
    EXPECT_EQ(shell().activeRunSetupPresetID, RunPresetID::fastItemIdentification) << "still open";
    EXPECT_EQ(shell().hasCompletedWorkflowSetup, before.hasCompletedWorkflowSetup);
    EXPECT_EQ(shell().mainScreenMode, before.mainScreenMode);

    store().runs()->setIsRunningRows(false);
    sheet->continueToRun();
    EXPECT_FALSE(shell().activeRunSetupPresetID);
    EXPECT_TRUE(shell().hasCompletedWorkflowSetup);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::fastID);
    EXPECT_TRUE(store().runs()->lastUsedRunSetupSnapshotsByPresetID().contains(RunPresetID::fastItemIdentification));
}

// Shown, the refresh starts; a changed selection key cancels it and starts
// another; an edit that keeps the key starts nothing; closing cancels it.
TEST_F(RunSetupSheetTest, MetadataRefreshFollowsTheSelectionKey)
{
    EXPECT_TRUE(refreshes.empty()) << "nothing while hidden";
    open(RunPresetID::generalItemIdentification);
    ASSERT_EQ(refreshes.size(), 1U);
    EXPECT_EQ(refreshes[0], RunPresetID::generalItemIdentification);
    const std::optional<std::string> firstKey = sheet->metadataRefreshKey();

    view->runSetupForm()->setRunSetupFieldValue("Acme", "Brand");
    EXPECT_EQ(refreshes.size(), 1U) << "the key did not change";

    view->runSetupForm()->setRunSetupSelectedCategory(EbayCategoryOption{"261068", "Toys \\ Building Toys"},
                                                      draftBuilder());
    ASSERT_EQ(refreshes.size(), 2U);
    EXPECT_TRUE(refreshTokens[0].isCancelled()) << "the older refresh is cancelled";
    EXPECT_FALSE(refreshTokens[1].isCancelled());
    EXPECT_NE(sheet->metadataRefreshKey(), firstKey);

    sheet->cancel();
    EXPECT_TRUE(refreshTokens[1].isCancelled());
    EXPECT_EQ(refreshes.size(), 2U);
}

// The catalog load runs for a legacy Trading seller only, follows the key,
// and stops with the section.
TEST_F(RunSetupSheetTest, ShippingCatalogLoadFollowsTheDraftDefaultsKey)
{
    open(RunPresetID::generalItemIdentification);
    EXPECT_EQ(sheet->draftDefaultsTaskKey(), "production||businessPolicies");
    EXPECT_TRUE(catalogLoads.empty()) << "no account data: no load";

    signIn(/*optedIn=*/true);
    EXPECT_EQ(sheet->draftDefaultsTaskKey(), "production|EBAY_US|businessPolicies");
    EXPECT_TRUE(catalogLoads.empty());

    signIn(/*optedIn=*/false);
    EXPECT_EQ(sheet->draftDefaultsTaskKey(), "production|EBAY_US|legacyTrading");
    ASSERT_EQ(catalogLoads, (std::vector<std::string>{"EBAY_US"}));

    // The same key again starts nothing; the other preset has no section, so the load stops.
    view->runSetupForm()->setRunSetupFieldValue("Acme", "Brand");
    EXPECT_EQ(catalogLoads.size(), 1U);
    open(RunPresetID::fastItemIdentification);
    EXPECT_EQ(sheet->draftDefaultsTaskKey(), "");
    EXPECT_TRUE(catalogTokens[0].isCancelled());

    // Back again: it starts afresh; opting in stops it.
    open(RunPresetID::generalItemIdentification);
    ASSERT_EQ(catalogLoads.size(), 2U);
    signIn(/*optedIn=*/true);
    EXPECT_TRUE(catalogTokens[1].isCancelled());
    EXPECT_EQ(catalogLoads.size(), 2U);
}

} // namespace
} // namespace quendral
