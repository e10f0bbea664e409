// The photo choice over the main view's state: the draft choice from opening
// to a confirmed fill or a cancel, its alert, and the live listing choice's
// opener, its files and its own confirm and cancel.

#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

struct FillPhotoChoiceTest : ::testing::Test {
    MainViewState viewState;
    FillPhotoChoice draftChoice{FillPhotoChoice::Kind::draft, viewState};
    FillPhotoChoice liveChoice{FillPhotoChoice::Kind::sellerActiveListing, viewState};
    std::vector<SavedDraftImage> photos = {
        SavedDraftImage(Uuid::random(), "front.jpg", "a.jpg"),
        SavedDraftImage(Uuid::random(), "side.jpg", "b.jpg", 90),
        SavedDraftImage(Uuid::random(), "back.jpg", "c.jpg"),
    };
    std::optional<std::pair<DraftFillPhotoSelectionContext, std::vector<SavedDraftImage>>> draftFill;
    std::optional<std::vector<SavedDraftImage>> liveFill;

    FillPhotoChoiceTest()
    {
        QObject::connect(
            &draftChoice, &FillPhotoChoice::confirmed,
            [this](const DraftFillPhotoSelectionContext& context, const std::vector<SavedDraftImage>& selected) {
                draftFill.emplace(context, selected);
            });
        QObject::connect(&liveChoice, &FillPhotoChoice::liveListingConfirmed,
                         [this](const std::vector<SavedDraftImage>& selected) { liveFill = selected; });
    }

    /// What a presenter does: the context stored, every photo ticked, no message.
    DraftFillPhotoSelectionContext openDraftChoice(const std::vector<SavedDraftImage>& images)
    {
        DraftFillPhotoSelectionContext context;
        context.target = DraftFillPhotoSelectionTarget::savedDraft(Uuid::random());
        for (const SavedDraftImage& image : images) {
            context.photos.push_back({.image = image, .imageFilePath = "/drafts/images/" + image.storedFilename});
        }
        context.emptyStateDescription = "Add photos to the draft, then try Fill Blank Specifics again.";
        viewState.updateOperationsState([&](DraftOperationsViewState& state) {
            state.draftFillPhotoSelectionContext = context;
            state.draftFillSelectedImageIDs.clear();
            for (const SavedDraftImage& image : images) state.draftFillSelectedImageIDs.insert(image.id);
            state.draftFillPhotoSelectionErrorMessage.reset();
        });
        return context;
    }

    QVariant cell(FillPhotoChoice& choice, int row, FillPhotoChoiceModel::Role role)
    {
        return choice.photos()->data(choice.photos()->index(row), role);
    }
};

TEST_F(FillPhotoChoiceTest, OpeningShowsEveryPhotoTickedWithTheMainPhotoFirst)
{
    EXPECT_FALSE(draftChoice.isPresented());
    openDraftChoice(photos);
    EXPECT_TRUE(draftChoice.isPresented());
    EXPECT_EQ(draftChoice.countText(), QStringLiteral("3 selected"));
    EXPECT_FALSE(draftChoice.canSelectAll());
    EXPECT_TRUE(draftChoice.canDeselectAll());
    EXPECT_EQ(draftChoice.detailText(), QStringLiteral("Only the selected photos will be sent for this fill "
                                                       "operation. Your draft photos will not be changed."));
    ASSERT_EQ(draftChoice.photos()->count(), 3);
    using Role = FillPhotoChoiceModel::Role;
    EXPECT_EQ(cell(draftChoice, 0, Role::AccessibilityLabelRole).toString(), QStringLiteral("Photo 1, main photo"));
    EXPECT_EQ(cell(draftChoice, 1, Role::AccessibilityLabelRole).toString(), QStringLiteral("Photo 2"));
    EXPECT_TRUE(cell(draftChoice, 0, Role::IsPrimaryRole).toBool());
    EXPECT_FALSE(cell(draftChoice, 1, Role::IsPrimaryRole).toBool());
    EXPECT_EQ(cell(draftChoice, 1, Role::RotationDegreesRole).toDouble(), 90.0);
    EXPECT_EQ(cell(draftChoice, 2, Role::ThumbnailURLRole).toUrl(), QUrl::fromLocalFile("/drafts/images/c.jpg"));

    // Unticking one photo updates that cell alone.
    QSignalSpy cellChanges(draftChoice.photos(), &QAbstractItemModel::dataChanged);
    draftChoice.toggle(1);
    ASSERT_EQ(cellChanges.size(), 1);
    EXPECT_EQ(cellChanges[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(cell(draftChoice, 1, Role::AccessibilityValueRole).toString(), QStringLiteral("Not selected"));
    EXPECT_EQ(cell(draftChoice, 0, Role::AccessibilityValueRole).toString(), QStringLiteral("Selected"));
    EXPECT_EQ(draftChoice.countText(), QStringLiteral("2 selected"));
    EXPECT_TRUE(draftChoice.canSelectAll());
}

TEST_F(FillPhotoChoiceTest, PhotosTickedInTheOrderThreeOneTwoGoToTheFillInListOrderWithTheContext)
{
    const DraftFillPhotoSelectionContext context = openDraftChoice(photos);
    draftChoice.deselectAll();
    for (const int index : {2, 0, 1}) draftChoice.toggle(index);
    draftChoice.confirm();
    ASSERT_TRUE(draftFill);
    EXPECT_EQ(draftFill->first, context);
    EXPECT_EQ(draftFill->second, photos);
    // The fill closes the choice, not the confirm.
    EXPECT_TRUE(draftChoice.isPresented());
    EXPECT_FALSE(liveFill);
}

TEST_F(FillPhotoChoiceTest, ConfirmingWithNothingTickedShowsTheAlertUntilItIsDismissed)
{
    openDraftChoice(photos);
    draftChoice.deselectAll();
    EXPECT_FALSE(draftChoice.canDeselectAll());
    draftChoice.confirm();
    EXPECT_FALSE(draftFill);
    EXPECT_TRUE(draftChoice.isShowingAlert());
    EXPECT_EQ(draftChoice.alertMessage(),
              QStringLiteral("Select at least one photo before running Fill Blank Specifics."));
    draftChoice.dismissAlert();
    EXPECT_FALSE(draftChoice.isShowingAlert());
    EXPECT_TRUE(draftChoice.isPresented());
    EXPECT_TRUE(viewState.operationsState().draftFillSelectedImageIDs.empty());

    // A click on a photo clears a message too.
    draftChoice.confirm();
    ASSERT_TRUE(draftChoice.isShowingAlert());
    draftChoice.toggle(0);
    EXPECT_FALSE(draftChoice.isShowingAlert());
    draftChoice.confirm();
    ASSERT_TRUE(draftFill);
    EXPECT_EQ(draftFill->second, std::vector<SavedDraftImage>{photos[0]});
}

TEST_F(FillPhotoChoiceTest, ATickOfAPhotoNoLongerOfferedIsNotCounted)
{
    openDraftChoice(photos);
    viewState.updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftFillSelectedImageIDs = {Uuid::random()}; });
    EXPECT_EQ(draftChoice.countText(), QStringLiteral("0 selected"));
    EXPECT_FALSE(draftChoice.canDeselectAll());
    EXPECT_TRUE(draftChoice.canSelectAll());
    draftChoice.confirm();
    EXPECT_TRUE(draftChoice.isShowingAlert());
    EXPECT_FALSE(draftFill);
    draftChoice.selectAll();
    EXPECT_FALSE(draftChoice.isShowingAlert());
    EXPECT_EQ(draftChoice.countText(), QStringLiteral("3 selected"));
}

TEST_F(FillPhotoChoiceTest, ADraftWithoutPhotosShowsItsEmptyTextAndOnlyTheAlert)
{
    openDraftChoice({});
    EXPECT_TRUE(draftChoice.isPresented());
    EXPECT_FALSE(draftChoice.hasPhotos());
    EXPECT_EQ(draftChoice.emptyStateDescription(),
              QStringLiteral("Add photos to the draft, then try Fill Blank Specifics again."));
    EXPECT_EQ(draftChoice.countText(), QStringLiteral("0 selected"));
    EXPECT_FALSE(draftChoice.canSelectAll());
    EXPECT_FALSE(draftChoice.canDeselectAll());
    draftChoice.confirm();
    EXPECT_TRUE(draftChoice.isShowingAlert());
    EXPECT_FALSE(draftFill);
}

TEST_F(FillPhotoChoiceTest, CancelClosesTheChoiceAndForgetsItsSelectionAndMessage)
{
    openDraftChoice(photos);
    draftChoice.deselectAll();
    draftChoice.confirm();
    draftChoice.cancel();
    const DraftOperationsViewState& state = viewState.operationsState();
    EXPECT_FALSE(state.draftFillPhotoSelectionContext);
    EXPECT_TRUE(state.draftFillSelectedImageIDs.empty());
    EXPECT_FALSE(state.draftFillPhotoSelectionErrorMessage);
    EXPECT_FALSE(draftChoice.isPresented());
    EXPECT_EQ(draftChoice.photos()->count(), 0);
    // The buttons of a closed choice do nothing.
    draftChoice.confirm();
    draftChoice.selectAll();
    EXPECT_FALSE(draftFill);
    EXPECT_TRUE(state.draftFillSelectedImageIDs.empty());

    openDraftChoice(photos);
    EXPECT_EQ(draftChoice.countText(), QStringLiteral("3 selected"));
}

TEST_F(FillPhotoChoiceTest, TheLiveListingChoiceOpensOverTheEditSessionsPhotos)
{
    // Without an edit session there is nothing to choose from.
    liveChoice.presentSellerActiveListingFillPhotoSelection();
    EXPECT_FALSE(viewState.operationsState().isShowingSellerActiveListingFillPhotoSelection);

    // The session's downloaded photos, and a file beside its folder.
    const test_support::ScratchFolder scratch;
    const std::filesystem::path folder = std::filesystem::canonical(scratch.path()) / "edit-images" / "listing-1";
    std::filesystem::create_directories(folder);
    for (const SavedDraftImage& photo : photos) std::ofstream(folder / photo.storedFilename) << "JPEG";
    std::ofstream(folder.parent_path() / "outside.jpg") << "JPEG";
    std::vector<SavedDraftImage> images = photos;
    images.push_back(SavedDraftImage(Uuid::random(), "odd.jpg", "../outside.jpg"));
    SellerActiveListingEditSession session;
    session.draftID = Uuid::random();
    session.detail.images = images;
    session.detail.imageDirectoryURL = Url::fromFilePath(folder);
    viewState.updateOperationsState([&](DraftOperationsViewState& state) {
        state.sellerActiveListingEditSession = session;
        state.sellerActiveListingFillSelectedImageIDs = {photos[0].id};
        state.sellerActiveListingFillPhotoSelectionErrorMessage = "Select at least one photo.";
    });
    EXPECT_FALSE(liveChoice.isPresented());
    liveChoice.presentSellerActiveListingFillPhotoSelection();
    EXPECT_TRUE(liveChoice.isPresented());
    EXPECT_FALSE(draftChoice.isPresented());
    EXPECT_FALSE(liveChoice.isShowingAlert());
    EXPECT_EQ(liveChoice.countText(), QStringLiteral("4 selected"));
    EXPECT_EQ(liveChoice.detailText(), QStringLiteral("Only the selected photos will be sent for this fill "
                                                      "operation. Your live listing photos will not be changed."));
    using Role = FillPhotoChoiceModel::Role;
    EXPECT_EQ(cell(liveChoice, 1, Role::ThumbnailURLRole).toUrl(),
              QUrl::fromLocalFile(QString::fromStdString((folder / photos[1].storedFilename).string())));
    // A stored name that leaves the folder gets no file: its cell stays, its thumbnail fails.
    EXPECT_TRUE(cell(liveChoice, 3, Role::ThumbnailURLRole).toUrl().isEmpty());

    liveChoice.toggle(0);
    liveChoice.confirm();
    ASSERT_TRUE(liveFill);
    EXPECT_EQ(*liveFill, (std::vector<SavedDraftImage>{images[1], images[2], images[3]}));
    EXPECT_FALSE(draftFill);

    liveChoice.deselectAll();
    liveChoice.confirm();
    EXPECT_TRUE(liveChoice.isShowingAlert());
    liveChoice.cancel();
    const DraftOperationsViewState& state = viewState.operationsState();
    EXPECT_FALSE(state.isShowingSellerActiveListingFillPhotoSelection);
    EXPECT_TRUE(state.sellerActiveListingFillSelectedImageIDs.empty());
    EXPECT_FALSE(state.sellerActiveListingFillPhotoSelectionErrorMessage);
    // The session stays: only the choice closed.
    EXPECT_TRUE(state.sellerActiveListingEditSession);
}

TEST_F(FillPhotoChoiceTest, ALiveListingWithoutDownloadedPhotosShowsTheReopenText)
{
    viewState.updateOperationsState([](DraftOperationsViewState& state) {
        state.sellerActiveListingEditSession = SellerActiveListingEditSession{};
    });
    liveChoice.presentSellerActiveListingFillPhotoSelection();
    EXPECT_TRUE(liveChoice.isPresented());
    EXPECT_FALSE(liveChoice.hasPhotos());
    EXPECT_EQ(liveChoice.emptyStateDescription(),
              QStringLiteral("Reopen the listing after its photos are available, then try Fill Blank Specifics "
                             "again."));
    EXPECT_FALSE(liveChoice.canSelectAll());
    // Ending the session hides the choice even with its flag still up.
    viewState.updateOperationsState(
        [](DraftOperationsViewState& state) { state.sellerActiveListingEditSession.reset(); });
    EXPECT_FALSE(liveChoice.isPresented());
}

} // namespace
} // namespace quendral
