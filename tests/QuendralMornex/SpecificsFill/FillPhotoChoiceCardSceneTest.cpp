// The photo choice card drawn offscreen (three photos; none), and a seller's
// pass through it in the real main window: "Deselect All", Return shows "No
// Photos Selected", "OK", tick one photo, Return hands exactly that photo on;
// Escape closes the card and its dimming.

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Draws the photo choice card and works it by mouse and keyboard. A test writes small JPEGs and
// puts an open choice into the view state; a FillPhotoChoice stands between that state and the
// QML, and the scene finds items by their object names. Two tests load the card alone, with the
// choice opened beforehand. The third loads the main window first, opens the choice in the app's
// own view state, and listens to the confirmed signal to see which photos are handed on.
struct FillPhotoChoiceCardSceneTest : ::testing::Test, test_support::AppStoreFixture {
    /// Beside the store's data, in a folder of its own that launching leaves alone.
    std::filesystem::path photoFolder() const { return dataFolder.path() / "fill-photos"; }

    // Files and records are numbered from 1, so index 0 is stored as photo-1.jpg with the original
    // name IMG_1.jpg. The order returned is the order of the cells on the card.
    std::vector<SavedDraftImage> writePhotos(int count)
    {
        std::filesystem::create_directories(photoFolder());
        std::vector<SavedDraftImage> written;
        for (int index = 0; index < count; ++index) {
            RgbaImage image;
            image.width = 120;
            image.height = 90;
            // Four bytes a pixel: 120 x 90 x 4 = 43200. The cast comes first so the product is
            // worked out in the wider type.
            image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
            // Three photos get the shades 50, 120 and 190, which makes them easy to tell apart in
            // a screenshot. A fourth would reach 260 and wrap round to 4 in a byte.
            const auto shade = static_cast<std::uint8_t>(50 + 70 * index);
            for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
                image.pixels[i] = shade;
                image.pixels[i + 1] = static_cast<std::uint8_t>(255 - shade);
                // i / 4 is the pixel's index, so blue climbs from 0 to 199 and starts again,
                // giving each picture a pattern in place of one flat colour.
                image.pixels[i + 2] = static_cast<std::uint8_t>((i / 4) % 200);
                image.pixels[i + 3] = 255;
            }
            const std::string name = "photo-" + std::to_string(index + 1) + ".jpg";
            files::writeAtomically(photoFolder() / name, images::encodeJpeg(image, 0.8));
            written.emplace_back(Uuid::random(), "IMG_" + std::to_string(index + 1) + ".jpg", name, 0);
        }
        return written;
    }

    // Writes the state of a freshly opened choice directly, with every photo ticked. The draft id
    // is random, so no stored draft stands behind the choice.
    static void openDraftChoice(MainViewState& viewState, const std::vector<SavedDraftImage>& images,
                                const std::filesystem::path& folder)
    {
        DraftFillPhotoSelectionContext context;
        context.target = DraftFillPhotoSelectionTarget::savedDraft(Uuid::random());
        for (const SavedDraftImage& image : images) {
            context.photos.push_back({.image = image, .imageFilePath = folder / image.storedFilename});
        }
        context.emptyStateDescription = "Add photos to the draft, then try Fill Blank Specifics again.";
        // The context and the ticks change in one update, so the card is not shown new photos with
        // old ticks.
        viewState.updateOperationsState([&](DraftOperationsViewState& state) {
            state.draftFillPhotoSelectionContext = context;
            state.draftFillSelectedImageIDs.clear();
            for (const SavedDraftImage& image : images) state.draftFillSelectedImageIDs.insert(image.id);
        });
    }

    // The scene gets a pointer to the choice, so the choice must outlive it. The callers declare
    // the view state, then the choice, then the scene, and these are destroyed in the reverse
    // order.
    std::unique_ptr<QuickScene> loadCard(FillPhotoChoice& choice)
    {
        auto scene = QuickScene::load(QStringLiteral("SpecificsFill/FillPhotoChoiceCard.qml"),
                                      {.initialProperties = {{QStringLiteral("choice"), QVariant::fromValue(&choice)}},
                                       .windowSize = {900, 720}});
        scene->settle(std::chrono::milliseconds(150));
        return scene;
    }
};

TEST_F(FillPhotoChoiceCardSceneTest, ThreePhotosAllTicked)
{
    MainViewState viewState;
    FillPhotoChoice choice(FillPhotoChoice::Kind::draft, viewState);
    openDraftChoice(viewState, writePhotos(3), photoFolder());
    auto scene = loadCard(choice);
    // Cells are numbered from 0, so this waits for the last of the three before anything is
    // measured.
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("fillPhotoCell_2")) != nullptr; }));
    EXPECT_EQ(scene->item(QStringLiteral("fillPhotoChoiceCount"))->property("text").toString(),
              QStringLiteral("3 selected"));
    // With all three ticked there is nothing left to select, while deselecting is still possible.
    EXPECT_FALSE(scene->item(QStringLiteral("fillPhotoChoiceSelectAll"))->isEnabled());
    EXPECT_TRUE(scene->item(QStringLiteral("fillPhotoChoiceDeselectAll"))->isEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("fillPhotoChoiceEmptyState"))->isVisible());
    // The panel keeps its ideal size when there is room.
    EXPECT_EQ(scene->item(QStringLiteral("fillPhotoChoicePanel"))->width(), 820);
    // The cells sit side by side, at least 92 points wide.
    QQuickItem* first = scene->item(QStringLiteral("fillPhotoCell_0"));
    QQuickItem* third = scene->item(QStringLiteral("fillPhotoCell_2"));
    EXPECT_GE(first->width(), 92);
    // Equal y positions for the first and last cell mean that all three fit in one row.
    EXPECT_EQ(first->y(), third->y());
    // What a screen reader hears of a cell.
    EXPECT_EQ(first->property("accessibilityLabel").toString(), QStringLiteral("Photo 1, main photo"));
    EXPECT_EQ(scene->item(QStringLiteral("fillPhotoCell_1"))->property("accessibilityLabel").toString(),
              QStringLiteral("Photo 2"));
    scene->settle(std::chrono::milliseconds(300));
    scene->saveScreenshot(QStringLiteral("FillPhotoChoiceThreePhotos"));
}

// The empty state takes the grid's place and shows the description carried in the context, not a
// text of its own.
TEST_F(FillPhotoChoiceCardSceneTest, ADraftWithoutPhotos)
{
    MainViewState viewState;
    FillPhotoChoice choice(FillPhotoChoice::Kind::draft, viewState);
    openDraftChoice(viewState, {}, photoFolder());
    auto scene = loadCard(choice);
    QQuickItem* empty = scene->item(QStringLiteral("fillPhotoChoiceEmptyState"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("title").toString(), QStringLiteral("No Photos Available"));
    EXPECT_EQ(empty->property("description").toString(),
              QStringLiteral("Add photos to the draft, then try Fill Blank Specifics again."));
    EXPECT_FALSE(scene->item(QStringLiteral("fillPhotoChoiceGrid"))->isVisible());
    // With no photos, neither button has anything to act on, so both are off, unlike in the test
    // above where one stays on.
    EXPECT_FALSE(scene->item(QStringLiteral("fillPhotoChoiceSelectAll"))->isEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("fillPhotoChoiceDeselectAll"))->isEnabled());
    EXPECT_EQ(scene->item(QStringLiteral("fillPhotoChoiceCount"))->property("text").toString(),
              QStringLiteral("0 selected"));
    // The fill button stays on even with nothing to fill from. Going ahead with no photo ticked is
    // answered by an alert, as the main window test shows.
    EXPECT_TRUE(scene->item(QStringLiteral("fillPhotoChoiceFill"))->isEnabled());
    scene->saveScreenshot(QStringLiteral("FillPhotoChoiceNoPhotos"));
}

// One continuous pass, in which each step relies on the state the last one left, so the steps
// cannot be reordered.
TEST_F(FillPhotoChoiceCardSceneTest, DeselectAllReturnAlertOKTickOneReturnInTheRealWindow)
{
    LoopbackHttpServer updateSite;
    // The app's update check is pointed at this loopback server, which answers that no Linux build
    // is available, so the check stays on this machine.
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    adoptStore(app.store());
    ContentView& view = *app.contentView();
    // Left empty until the signal comes, which separates "never confirmed" from "confirmed with no
    // photos".
    std::optional<std::vector<SavedDraftImage>> filled;
    QObject::connect(
        view.draftFillPhotoChoice(), &FillPhotoChoice::confirmed,
        [&](const DraftFillPhotoSelectionContext&, const std::vector<SavedDraftImage>& photos) { filled = photos; });
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1300, 900}});
    // Looked up once while hidden and used to the end of the test, as the card opens and closes
    // over the same item.
    QQuickItem* scrim = scene->item(QStringLiteral("photoChooserScrim"));
    EXPECT_FALSE(scrim->isVisible());

    const std::vector<SavedDraftImage> photos = writePhotos(3);
    openDraftChoice(view.viewState(), photos, photoFolder());
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("fillPhotoCell_2")) != nullptr; }));
    // The dimming fades in, so its full opacity is waited for before the colour and the screenshot
    // are taken.
    ASSERT_TRUE(scene->waitForProperty(scrim, "opacity", 1.0));
    // The tolerance leaves room for a colour held in 8 bits: 0.28 x 255 is 71.4, stored as 71,
    // which reads back as about 0.2784.
    EXPECT_NEAR(scrim->property("color").value<QColor>().alphaF(), 0.28, 0.002);
    // The workspace under the card is out of reach while it is up.
    EXPECT_FALSE(scene->item(QStringLiteral("workspaceRow"))->isEnabled());
    scene->settle(std::chrono::milliseconds(300));
    scene->saveScreenshot(QStringLiteral("FillPhotoChoiceInTheMainWindow"));

    scene->click(QStringLiteral("fillPhotoChoiceDeselectAll"));
    EXPECT_EQ(scene->item(QStringLiteral("fillPhotoChoiceCount"))->property("text").toString(),
              QStringLiteral("0 selected"));
    // Return acts as the fill button does. With no photo ticked it must open the alert and leave
    // the choice unconfirmed, which the check of filled below proves.
    scene->pressKey(Qt::Key_Return);
    QObject* alert = scene->find(QStringLiteral("fillPhotoChoiceAlert"));
    // find() may return null, so this stops the test before the pointer is used.
    ASSERT_TRUE(alert);
    ASSERT_TRUE(scene->waitForProperty(alert, "opened", true));
    EXPECT_EQ(scene->item(QStringLiteral("fillPhotoChoiceAlertMessage"))->property("text").toString(),
              QStringLiteral("Select at least one photo before running Fill Blank Specifics."));
    EXPECT_FALSE(filled);
    scene->saveScreenshot(QStringLiteral("FillPhotoChoiceNoPhotosSelectedAlert"));

    scene->click(QStringLiteral("fillPhotoChoiceAlertOK"));
    ASSERT_TRUE(scene->waitForProperty(alert, "visible", false));
    // Closing the alert must also clear the message in the view state, not just hide the dialog.
    EXPECT_FALSE(view.viewState().operationsState().draftFillPhotoSelectionErrorMessage);

    // Counted from 0, so this is the second photo, photos[1] in the list compared below.
    scene->click(QStringLiteral("fillPhotoCell_1"));
    EXPECT_EQ(scene->item(QStringLiteral("fillPhotoChoiceCount"))->property("text").toString(),
              QStringLiteral("1 selected"));
    scene->pressKey(Qt::Key_Return);
    ASSERT_TRUE(scene->waitUntil([&] { return filled.has_value(); }));
    // Compares the whole list, so a photo left over from the first ticking would fail it as surely
    // as a missing one.
    EXPECT_EQ(*filled, std::vector<SavedDraftImage>{photos[1]});

    // Escape is the card's "Cancel".
    scene->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(scene->waitForProperty(scrim, "visible", false));
    // The card is closed in the view state too, not merely hidden, and the workspace below can be
    // used again.
    EXPECT_FALSE(view.viewState().operationsState().draftFillPhotoSelectionContext);
    EXPECT_TRUE(scene->item(QStringLiteral("workspaceRow"))->isEnabled());
}

} // namespace
} // namespace quendral
