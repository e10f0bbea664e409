// The run setup's run options over the real main view: the four simple
// values read and written through the form's state (unknown choices change
// nothing), the refresh line, the category defaults' values, and the eBay
// Category field's picker and clear.

#include "QuendralMornex/RunSetup/RunSetupRunOptions.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

// The options object is fetched from the view and read through a plain pointer, so the view must
// stay alive as long as the test uses it. The pointer is null until SetUp has run.
struct RunSetupRunOptionsTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    RunSetupRunOptions* options = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        options = view->runSetupRunOptions();
    }
    const ShellViewState& shell() const { return view->viewState().shellState(); }
    // Changes the state directly, without the options' setters, to set up situations the setters
    // would not produce, such as untrimmed text or a refresh under way.
    void update(const std::function<void(ShellViewState&)>& change) { view->viewState().updateShellState(change); }

    // Writes the category file at the path the store reports. Each line holds an ID, a tab and the
    // path; a header comment and a blank line go before them.
    void writeLeafCategories(std::string_view lines)
    {
        files::writeAtomically(store().ebayCategoryStorageURLs(std::nullopt).hierarchy,
                               "# category_tree_id: 0\n\n" + std::string(lines));
    }
};

// A setter takes a choice's ID and ignores anything else, so each rejected call is followed by a
// check that the earlier value is still there.
TEST_F(RunSetupRunOptionsTest, TheFourValuesFollowTheFormAndIgnoreUnknownChoices)
{
    ASSERT_TRUE(options);
    // The spy is attached before the first edit, because it counts just the signals sent after it
    // was made.
    QSignalSpy changes(options, &RunSetupRunOptions::changed);

    options->setCategorySuggestionsEnabled(true);
    EXPECT_TRUE(shell().runSetupCategorySuggestionsEnabled);
    EXPECT_EQ(options->categorySuggestionsStateText(), QStringLiteral("On"));

    update(
        [](ShellViewState& s) { s.runSetupListingDescriptionDetailLevel = ListingDescriptionDetailLevel::standard; });
    EXPECT_EQ(options->descriptionDetailLabel(), QStringLiteral("Standard"));
    EXPECT_EQ(options->descriptionDetailHelp(),
              QStringLiteral("What it is, its condition, and the important supported details."));
    options->setDescriptionDetailLevel(QStringLiteral("concise"));
    EXPECT_EQ(shell().runSetupListingDescriptionDetailLevel, ListingDescriptionDetailLevel::concise);
    EXPECT_EQ(options->descriptionDetailHelp(), QStringLiteral("What it is and its condition in 1\u20133 sentences."));
    options->setDescriptionDetailLevel(QStringLiteral("Detailed"));
    // "Detailed" is the label's spelling and matches no ID, so the level stays at concise.
    EXPECT_EQ(shell().runSetupListingDescriptionDetailLevel, ListingDescriptionDetailLevel::concise);

    // The closed box reads Standard while the list row reads "Standard — Recommended".
    EXPECT_EQ(options->fastIdentificationModeLabel(), QStringLiteral("Standard"));
    options->setFastIdentificationMode(QStringLiteral("economy"));
    EXPECT_EQ(shell().runSetupFastIdentificationMode, FastIdentificationMode::economy);
    EXPECT_EQ(options->fastIdentificationModeHelp(),
              QStringLiteral("Uses a faster, lower-cost AI option for routine inventory."));
    options->setFastIdentificationMode(QStringLiteral("premium"));
    // "premium" names no mode, and economy stays.
    EXPECT_EQ(shell().runSetupFastIdentificationMode, FastIdentificationMode::economy);

    options->setPhotosPerGroup(QStringLiteral("custom"));
    EXPECT_EQ(shell().runSetupPhotosPerRowOption, RunPhotosPerRowOption::custom);
    options->setPhotosPerGroup(QStringLiteral("6"));
    EXPECT_EQ(shell().runSetupPhotosPerRowOption, RunPhotosPerRowOption::six);
    EXPECT_EQ(options->photosPerGroup(), QStringLiteral("6"));
    options->setPhotosPerGroup(QStringLiteral(" 7"));
    // " 7" matches no choice, and six stays.
    EXPECT_EQ(shell().runSetupPhotosPerRowOption, RunPhotosPerRowOption::six);
    // A lower bound: the edits must be signalled, but the number of signals for one edit is left
    // open.
    EXPECT_GE(changes.count(), 4);

    // Every value reaches the run through the form's snapshot.
    const RunSetupDraftSnapshot snapshot = view->runSetupForm()->currentRunSetupDraftSnapshot();
    // These are the last accepted values, not the rejected ones, so a refused choice cannot reach
    // the run either.
    EXPECT_TRUE(snapshot.categorySuggestionsEnabled);
    EXPECT_EQ(snapshot.photosPerRowOption, RunPhotosPerRowOption::six);
    EXPECT_EQ(snapshot.fastIdentificationMode, FastIdentificationMode::economy);
    EXPECT_EQ(snapshot.listingDescriptionDetailLevel, ListingDescriptionDetailLevel::concise);

    // Called on the class with a preset ID alone, so the answer does not depend on the form's
    // state.
    EXPECT_TRUE(RunSetupRunOptions::showsPhotosPerGroupHelp(QStringLiteral("general-item-identification")));
    EXPECT_FALSE(RunSetupRunOptions::showsPhotosPerGroupHelp(QStringLiteral("fast-item-identification")));
}

// The loading row and the status share one place, and at most one of them has something to show.
TEST_F(RunSetupRunOptionsTest, TheRefreshLineAndTheCategoryDefaultValuesFollowTheForm)
{
    update([](ShellViewState& s) {
        s.runSetupIsRefreshingCategoryMetadata = true;
        s.runSetupCategoryMetadataStatusMessage = "Loaded 2 fields.";
    });
    EXPECT_TRUE(options->categoryMetadataLoading());
    EXPECT_EQ(options->categoryMetadataStatusText(), QString()) << "the loading row replaces the status";
    update([](ShellViewState& s) { s.runSetupIsRefreshingCategoryMetadata = false; });
    EXPECT_FALSE(options->categoryMetadataLoading());
    EXPECT_EQ(options->categoryMetadataStatusText(), QStringLiteral("Loaded 2 fields."));
    update([](ShellViewState& s) { s.runSetupCategoryMetadataStatusMessage = " \n"; });
    // A message of spaces and line breaks counts as none, so no empty line is drawn.
    EXPECT_EQ(options->categoryMetadataStatusText(), QString());

    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand"};
    metadata.fieldMetadataByNormalizedName = {{"brand", {.fieldName = "Brand", .allowedValues = {"Acme", "Lego"}}}};
    // The active preset and its metadata are set in one update, before the values below are
    // written for that preset's Brand field.
    update([&](ShellViewState& s) {
        s.activeRunSetupPresetID = RunPresetID::generalItemIdentification;
        s.runSetupCategoryMetadata = metadata;
    });
    // A QML binding that calls a method is not run again just because the method's result changed;
    // reading a counter that grows with each change makes it do so.
    const int revision = options->revision();
    options->setCategoryDefaultValue(QStringLiteral("Brand"), QStringLiteral("Lego"));
    EXPECT_GT(options->revision(), revision) << "bindings read the values again";
    // Written as "Brand" and read as "brand": the case of the field name makes no difference.
    EXPECT_EQ(options->categoryDefaultValue(QStringLiteral("brand")), QStringLiteral("Lego"));
    options->setCategoryDefaultValue(QStringLiteral("Brand"), QStringLiteral("  "));
    EXPECT_EQ(options->categoryDefaultValue(QStringLiteral("Brand")), QString());
    // An emptied field is remembered as cleared, which is more than having no value.
    EXPECT_FALSE(shell().runSetupClearedFieldNames.empty()) << "a blank value marks the field cleared";
}

// Opening the picker fills a context in the shell state, and clearing takes it away. The steps
// share that state, so their order matters.
TEST_F(RunSetupRunOptionsTest, TheCategoryFieldOpensThePickerAndClearsTheChoice)
{
    update([](ShellViewState& s) { s.activeRunSetupPresetID = RunPresetID::generalItemIdentification; });
    // No local categories: nothing opens.
    options->openCategoryPicker();
    // The category file has not been written yet, so there is nothing to choose from and the
    // context stays unset.
    EXPECT_EQ(shell().runSetupCategoryPickerContext, std::nullopt);

    writeLeafCategories("261068\tToys & Hobbies > Building Toys\n139971\tVideo Games > Consoles\n");
    // The ID 555 is in neither line of the file, and both texts carry stray whitespace, so a
    // passing check below cannot come from a lookup in the list.
    update([](ShellViewState& s) {
        s.runSetupPreferredCategoryID = " 555 ";
        s.runSetupPreferredCategoryPath = "Old > Path\n";
    });
    options->openCategoryPicker();
    // ASSERT, because the checks below dereference the context.
    ASSERT_TRUE(shell().runSetupCategoryPickerContext);
    EXPECT_EQ(shell().runSetupCategoryPickerContext->presetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(shell().runSetupCategoryPickerContext->currentCategory, (EbayCategoryOption{"555", "Old > Path"}))
        << "an unknown choice is handed over trimmed";
    // The unknown category is handed over as the current one but not added to the list, which
    // keeps its two entries.
    EXPECT_EQ(shell().runSetupCategoryPickerContext->allCategories.size(), 2u);

    view->runSetupForm()->setRunSetupSelectedCategory(EbayCategoryOption{"139971", "Video Games > Consoles"},
                                                      runPresetDefinition(RunPresetID::generalItemIdentification));
    // Opened again without closing first: the new context replaces the old one, and this time the
    // current category is one from the file.
    options->openCategoryPicker();
    ASSERT_TRUE(shell().runSetupCategoryPickerContext);
    EXPECT_EQ(shell().runSetupCategoryPickerContext->currentCategory,
              (EbayCategoryOption{"139971", "Video Games > Consoles"}));

    // Clearing collapses an open dropdown, ends the loading row and closes the picker.
    update([](ShellViewState& s) {
        s.expandedRunSetupDropdownFieldName = "taxonomy|brand";
        s.runSetupIsRefreshingCategoryMetadata = true;
    });
    options->clearCategory();
    EXPECT_EQ(shell().runSetupPreferredCategoryID, "");
    EXPECT_EQ(shell().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName, std::nullopt);
    // This must have ended for the next check to pass, since the status text is empty while
    // loading.
    EXPECT_FALSE(options->categoryMetadataLoading());
    EXPECT_EQ(
        options->categoryMetadataStatusText(),
        QStringLiteral("Select an eBay category to unlock category-backed defaults for this Draft Builder setup."));
}

// These helpers are called on the class and take everything as arguments, so the view and its
// state do not affect the results.
TEST_F(RunSetupRunOptionsTest, CategoryFieldArgumentsAndTheSetupFileLineForQml)
{
    // The arguments are whether the category is fixed, the workflow name, and the number of local
    // categories. With 3 available and nothing fixed, the field is open.
    const QVariantMap open = RunSetupRunOptions::categoryField(false, QStringLiteral("Draft Builder"), 3);
    EXPECT_FALSE(open.value("isLocked").toBool());
    EXPECT_TRUE(open.value("canClear").toBool());
    EXPECT_EQ(open.value("placeholder").toString(), QStringLiteral("No fixed category"));
    // Same name and count, so the lock comes from the fixed flag alone.
    const QVariantMap fixed = RunSetupRunOptions::categoryField(true, QStringLiteral("Draft Builder"), 3);
    EXPECT_TRUE(fixed.value("isLocked").toBool());
    EXPECT_FALSE(fixed.value("canClear").toBool());
    EXPECT_EQ(fixed.value("lockedMessage").toString(),
              QStringLiteral("This Draft Builder setup uses a fixed eBay category."));

    // Without a composition there is no line at all, not one with an empty name.
    EXPECT_EQ(RunSetupRunOptions::setupFileLine(false, {}, QString()), QString());
    EXPECT_EQ(RunSetupRunOptions::setupFileLine(true, {QStringLiteral("Cameras")}, QStringLiteral("Cameras")),
              QStringLiteral("Setup file: Cameras"));
    // Two layers are joined with arrows in the order given; the single layer above is named
    // without one.
    EXPECT_EQ(RunSetupRunOptions::setupFileLine(true, {QStringLiteral("General"), QStringLiteral("Cameras")},
                                                QStringLiteral("Cameras")),
              QStringLiteral("Setup files: General -> Cameras"));
}

} // namespace
} // namespace quendral
