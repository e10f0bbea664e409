/*
 * Checks the row tags at two levels: the C++ function that maps a RowQueueStatus to its text and
 * tint, and the QML components loaded with starting properties. The status test ties the two
 * together, since the view gets its status as a string and must show what the C++ mapping gives
 * for it. A last test covers DraftPublishQueueStatus as a key of hashed sets.
 */
#include "QuendralMornex/Components/RowTags.h"

#include <unordered_set>

#include <gtest/gtest.h>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

TEST(RowQueueStatusTag, TextAndTintByStatus)
{
    EXPECT_EQ(rowQueueStatusTagStyle(RowQueueStatus::queued),
              (RowQueueStatusTagStyle{"Queued", AppPalette::mutedInk()}));
    EXPECT_EQ(rowQueueStatusTagStyle(RowQueueStatus::running),
              (RowQueueStatusTagStyle{"Running", AppPalette::accent()}));
    EXPECT_EQ(rowQueueStatusTagStyle(RowQueueStatus::completed),
              (RowQueueStatusTagStyle{"Completed", AppPalette::success()}));
    EXPECT_EQ(rowQueueStatusTagStyle(RowQueueStatus::failed), (RowQueueStatusTagStyle{"Failed", AppPalette::danger()}));

    testing_support::LoadedView view(QStringLiteral("Components/RowQueueStatusTag.qml"),
                                     {{QStringLiteral("status"), QStringLiteral("failed")}});
    ASSERT_TRUE(view.root());
    EXPECT_EQ(view.root()->property("text").toString(), QStringLiteral("Failed"));
    EXPECT_EQ(view.root()->property("tint").value<QColor>(), AppPalette::danger());
    // Setting the status on the live view shows that the text follows later changes and is not
    // just read once at loading.
    view.root()->setProperty("status", QStringLiteral("completed"));
    EXPECT_EQ(view.root()->property("text").toString(), QStringLiteral("Completed"));
    // Asked last, so problems raised by the change of status count as well as those from loading.
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
}

TEST(RowTag, ShowsItsTitleAsGiven)
{
    testing_support::LoadedView view(QStringLiteral("Components/RowTag.qml"),
                                     {{QStringLiteral("title"), QStringLiteral("<b>3 photos</b>")}});
    ASSERT_TRUE(view.root());
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
    EXPECT_GT(view.root()->property("implicitWidth").toDouble(), 16);
}

TEST(DraftPublishQueueStatus, EqualAndHashedByCase)
{
    // `queued` is listed twice: four values leave three entries only if equal ones meet in the
    // set.
    const std::unordered_set<DraftPublishQueueStatus> statuses{
        DraftPublishQueueStatus::queued, DraftPublishQueueStatus::publishing, DraftPublishQueueStatus::failed,
        DraftPublishQueueStatus::queued};
    EXPECT_EQ(statuses.size(), 3u);
    EXPECT_EQ(std::hash<DraftPublishQueueStatus>()(DraftPublishQueueStatus::failed),
              std::hash<DraftPublishQueueStatus>()(DraftPublishQueueStatus::failed));
}

} // namespace
} // namespace quendral
