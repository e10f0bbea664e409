#include "QuendralWorkflowCore/PhotoWorkspace/FixedCountRowBuildCoordinator.h"

#include <gtest/gtest.h>

#include "support/PhotoWorkspaceFixtures.h"

namespace quendral {
namespace {

using namespace FixedCountRowBuildCoordinator;
using namespace photo_workspace_test;

constexpr auto draftBuilder = RunPresetID::generalItemIdentification;
constexpr auto fastID = RunPresetID::fastItemIdentification;

std::vector<std::string> names(const std::vector<ImportedImage>& images)
{
    std::vector<std::string> result;
    for (const auto& image : images) {
        result.push_back(image.originalFilename);
    }
    return result;
}

TEST(FixedCountRowBuildCoordinatorTest, SortsByNameIgnoringCaseThenById)
{
    ImportedImage lower = photo("img_1.jpg");
    ImportedImage upper = photo("IMG_1.JPG");
    lower.id = *Uuid::parse("B0000000-0000-4000-8000-000000000000");
    upper.id = *Uuid::parse("A0000000-0000-4000-8000-000000000000");
    const auto sorted = sortImagesByFilename({photo("IMG_9.jpg"), lower, photo("IMG_10.jpg"), upper});
    EXPECT_EQ(names(sorted), (std::vector<std::string>{"IMG_1.JPG", "img_1.jpg", "IMG_10.jpg", "IMG_9.jpg"}));
}

TEST(FixedCountRowBuildCoordinatorTest, BuildsRowsOfTheFixedCountInNameOrder)
{
    std::vector<ImportedImage> library;
    for (int i = 12; i >= 1; --i) {
        library.push_back(photo("p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg"));
    }
    const Date now = date::fromUnixSeconds(1'700'000'000);
    const auto rows = buildReviewRows(library, 4, now);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(names(rows[0].images), (std::vector<std::string>{"p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg"}));
    EXPECT_EQ(names(rows[2].images), (std::vector<std::string>{"p09.jpg", "p10.jpg", "p11.jpg", "p12.jpg"}));
    for (const auto& row : rows) {
        EXPECT_EQ(row.createdAt, now);
    }
    EXPECT_NE(rows[0].id, rows[1].id);
    EXPECT_EQ(buildReviewRows(library, 1, now).size(), 12u);
    EXPECT_TRUE(buildReviewRows({}, 5, now).empty());

    library.push_back(photo("p13.jpg"));
    try {
        buildReviewRows(library, 4, now);
        FAIL() << "expected the count error";
    } catch (const FixedCountRowBuildCoordinatorError& error) {
        EXPECT_EQ(error.photoCount(), 4);
        EXPECT_STREQ(error.what(), "Build Groups requires the photo library count to be divisible by 4. Delete "
                                   "photos or empty the library first.");
    }
    EXPECT_THROW(buildReviewRows(library, 0, now), FixedCountRowBuildCoordinatorError);
}

TEST(FixedCountRowBuildCoordinatorTest, ReviewingRemovingReturningAndCommitting)
{
    const auto rows = buildReviewRows({photo("b.jpg"), photo("a.jpg"), photo("d.jpg"), photo("c.jpg")}, 2, Date{});
    const auto removal = removeBuiltRow(rows, rows[0].id);
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->removedRow, rows[0]);
    EXPECT_EQ(removal->remainingRows, std::vector<ImageRow>{rows[1]});
    EXPECT_FALSE(removeBuiltRow(rows, Uuid::random()));

    const auto returned = returnBuiltRowsToIntake({rows[1], rows[0]});
    EXPECT_EQ(names(returned), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    const auto rebuilt = buildReviewRows(returned, 2, Date{});
    EXPECT_EQ(rebuilt[0].images, rows[0].images);
    EXPECT_NE(rebuilt[0].id, rows[0].id);

    WorkflowWorkspaceState expected = WorkflowWorkspaceState::empty();
    expected.rows = rows;
    EXPECT_EQ(committedWorkspaceState(rows), expected);
    EXPECT_EQ(committedWorkspaceState({}), WorkflowWorkspaceState::empty());
}

TEST(FixedCountRowBuildCoordinatorTest, BeginningForTheActivePresetDiscardsItsWorkspace)
{
    WorkflowWorkspaceState current;
    current.availableImages = {photo("lib.jpg")};
    current.rows = {row({photo("row.jpg")})};
    current.fixedCountBuiltRows = {row({photo("built.jpg")})};
    const auto fixed = configuration(draftBuilder, RunPhotosPerRowOption::three);

    const auto result = beginWorkflow({fixed, fixed, current, {{draftBuilder, current}}});
    EXPECT_EQ(result.storedFilenamesToDelete,
              (std::vector<std::string>{"lib.jpg.stored", "row.jpg.stored", "built.jpg.stored"}));
    EXPECT_TRUE(result.storedStates.empty());
    WorkflowWorkspaceState fresh = WorkflowWorkspaceState::empty();
    fresh.fixedCountRowBuildPhase = FixedCountRowBuildPhase::intake;
    EXPECT_EQ(result.activeState, fresh);
}

TEST(FixedCountRowBuildCoordinatorTest, BeginningForTheOtherPresetDiscardsOnlyItsParkedWorkspace)
{
    WorkflowWorkspaceState current;
    current.availableImages = {photo("current.jpg")};
    WorkflowWorkspaceState parkedFast;
    parkedFast.rows = {row({photo("fast.jpg")})};

    const auto result = beginWorkflow({configuration(draftBuilder, RunPhotosPerRowOption::custom),
                                       configuration(fastID, RunPhotosPerRowOption::two),
                                       current,
                                       {{fastID, parkedFast}}});
    EXPECT_EQ(result.storedFilenamesToDelete, std::vector<std::string>{"fast.jpg.stored"});
    EXPECT_EQ(result.storedStates, (StoredWorkflowWorkspaces{{draftBuilder, current}}));
    EXPECT_EQ(result.activeState.fixedCountRowBuildPhase, FixedCountRowBuildPhase::intake);

    const auto nothingParked = beginWorkflow({configuration(draftBuilder, RunPhotosPerRowOption::custom),
                                              configuration(fastID, RunPhotosPerRowOption::two),
                                              current,
                                              {}});
    EXPECT_TRUE(nothingParked.storedFilenamesToDelete.empty());
}

// A photo file that a remaining workspace still shows is never deleted.
TEST(FixedCountRowBuildCoordinatorTest, BeginningNeverDeletesFilesARemainingWorkspaceUses)
{
    WorkflowWorkspaceState current;
    current.availableImages = {photo("shared.jpg", "shared-file.jpg"), photo("mine.jpg")};
    WorkflowWorkspaceState parkedFast;
    parkedFast.rows = {row({photo("shared.jpg", "shared-file.jpg"), photo("fast.jpg"), photo("fast.jpg")})};

    const auto toOther = beginWorkflow({configuration(draftBuilder, RunPhotosPerRowOption::custom),
                                        configuration(fastID, RunPhotosPerRowOption::two),
                                        current,
                                        {{fastID, parkedFast}}});
    EXPECT_EQ(toOther.storedFilenamesToDelete, std::vector<std::string>{"fast.jpg.stored"})
        << "the shared file stays with the parked Draft Builder workspace; each name listed once";

    const auto same = beginWorkflow({configuration(fastID, RunPhotosPerRowOption::two),
                                     configuration(fastID, RunPhotosPerRowOption::two),
                                     parkedFast,
                                     {{draftBuilder, current}}});
    EXPECT_EQ(same.storedFilenamesToDelete, std::vector<std::string>{"fast.jpg.stored"});
}

// A stored name that would reach outside the photo folder is never named for deletion.
TEST(FixedCountRowBuildCoordinatorTest, BeginningNeverNamesAFileOutsideThePhotoFolder)
{
    WorkflowWorkspaceState current;
    current.availableImages = {photo("a.jpg", "../../../.ssh/id_ed25519"),
                               photo("b.jpg", "/etc/passwd"),
                               photo("c.jpg", "sub/x.jpg"),
                               photo("d.jpg", ".."),
                               photo("e.jpg", " "),
                               photo("kept.jpg")};
    const auto fixed = configuration(draftBuilder, RunPhotosPerRowOption::three);
    EXPECT_EQ(beginWorkflow({fixed, fixed, current, {}}).storedFilenamesToDelete,
              std::vector<std::string>{"kept.jpg.stored"});
}

} // namespace
} // namespace quendral
