// The empty-state panel drawn offscreen with the descriptions the screens
// give it: a description that fits the panel stays on one line (its last
// word never wraps alone), and one too long for a narrow panel wraps within
// it. The panels are grabbed for review.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

TEST(ModernEmptyStateScene, ADescriptionThatFitsKeepsItsLastWordOnItsLine)
{
    const char* const descriptions[] = {
        "Run Fast ID to generate quick identification results.",
        "Build drafts to generate listing-ready items.",
        "Build drafts, review listings, and save drafts.",
        "Choose a saved draft to preview.",
        "Adjust the current list filters to preview a draft.",
        "Adjust the search, readiness, or created-date filters to see drafts here.",
        "Choose a published listing to preview.",
        "Adjust the current list filters to preview a published listing.",
        "Add photos to the draft, then try Fill Blank Specifics again.",
    };
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Rectangle {
            color: AppPalette.soft
            ModernEmptyState {
                objectName: "panel"
                x: 20; y: 20
                width: 760; height: 260
                title: "No Saved Drafts"
                systemImage: "tray"
            }
        })",
                                        {.windowSize = {800, 300}});
    ASSERT_TRUE(scene->root());
    QQuickItem* panel = scene->item(QStringLiteral("panel"));
    QQuickItem* description = scene->item(QStringLiteral("emptyStateDescription"));
    ASSERT_TRUE(panel && description);
    for (const char* text : descriptions) {
        SCOPED_TRACE(text);
        panel->setProperty("description", QString::fromUtf8(text));
        scene->settle();
        EXPECT_EQ(description->property("lineCount").toInt(), 1);
    }
    scene->saveScreenshot(QStringLiteral("ModernEmptyState-one-line"));

    // Too long for a narrow panel: wrapped inside it, centred line by line.
    panel->setProperty("width", 220);
    scene->settle();
    EXPECT_GT(description->property("lineCount").toInt(), 1);
    EXPECT_LE(description->width(), 220 - 24);
    EXPECT_LE(description->property("contentWidth").toReal(), description->width());
    scene->saveScreenshot(QStringLiteral("ModernEmptyState-wrapped"));
}

} // namespace
} // namespace quendral
