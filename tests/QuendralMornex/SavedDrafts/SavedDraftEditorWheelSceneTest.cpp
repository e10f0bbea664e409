// The mouse wheel over the saved draft editor's multi-line description box,
// drawn offscreen over the real main view: a box with nothing to scroll
// passes every notch to the editor, a box with more text than it shows
// scrolls its own text first and then the editor, and back up the same way.

#include <QQuickItem>

#include <cmath>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetailFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

/// The nearest Flickable that holds `item`, below `outside` (none: any).
QQuickItem* enclosingFlickable(QQuickItem* item, QQuickItem* outside = nullptr)
{
    for (QQuickItem* parent = item ? item->parentItem() : nullptr; parent && parent != outside;
         parent = parent->parentItem()) {
        if (parent->inherits("QQuickFlickable")) return parent;
    }
    return nullptr;
}

qreal contentY(QQuickItem* flickable) { return flickable->property("contentY").toReal(); }

struct SavedDraftEditorWheelSceneTest : ::testing::Test, test_support::SavedDraftDetailFixture {};

TEST_F(SavedDraftEditorWheelSceneTest, TheWheelOverTheDescriptionScrollsTheEditor)
{
    std::string longText;
    for (int line = 1; line <= 60; ++line) longText += "Line " + std::to_string(line) + " of the description.\n";
    const struct {
        const char* name;
        std::string description;
        bool boxScrolls;
    } cases[] = {{"a short description", "Solid brass.", false}, {"a long description", longText, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedListingDraft lamp = makeDraft("Brass desk lamp", 0);
        lamp.editorSnapshot.description = c.description;
        open({lamp});
        show({lamp.id}, lamp.id);
        auto scene = detailPaneScene(QSize(900, 900));

        QQuickItem* editor = scene->item(QStringLiteral("descriptionEditor"));
        ASSERT_TRUE(editor);
        QQuickItem* text = qobject_cast<QQuickItem*>(
            testing_support::findObject(editor, QStringLiteral("descriptionText")));
        ASSERT_TRUE(text);
        QQuickItem* box = enclosingFlickable(text, editor);
        QQuickItem* page = enclosingFlickable(editor);
        ASSERT_TRUE(box && page);
        // The description box in the middle of the editor's view, at rest.
        const auto centreTheBox = [&] {
            const qreal boxTop =
                editor->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
            page->setProperty("contentY", boxTop - 200);
            scene->settle();
            return contentY(page);
        };
        // Notch by notch over the box until the editor moves 20 points or more.
        const auto wheelUntilTheEditorMoves = [&](int direction) {
            const qreal start = contentY(page);
            for (int notch = 1; notch <= 40; ++notch) {
                scene->wheel(box, direction);
                if (std::abs(contentY(page) - start) >= 20) return notch;
            }
            return 0;
        };

        const qreal pageStart = centreTheBox();
        ASSERT_GT(pageStart, 0) << "the editor can scroll both ways from here";
        // Down: the box's own text first (when it has more), then the editor.
        const int down = wheelUntilTheEditorMoves(-1);
        EXPECT_GT(down, 0) << "40 notches over the box leave the editor where it was";
        EXPECT_GT(contentY(page), pageStart);
        if (c.boxScrolls) {
            EXPECT_GT(down, 5) << "the box scrolled its own text to its end first";
            EXPECT_GT(contentY(box), 0);
        } else {
            EXPECT_LE(down, 2) << "a box with nothing to scroll passes the wheel on at once";
            EXPECT_EQ(contentY(box), 0);
        }
        scene->saveScreenshot(QStringLiteral("SavedDraftEditorWheel-") +
                              (c.boxScrolls ? QStringLiteral("long") : QStringLiteral("short")));

        // Up: the box back to its top first, then the editor.
        ASSERT_TRUE(scene->waitUntil([&] { return !page->property("moving").toBool(); }));
        const qreal pageBeforeUp = centreTheBox();
        const int up = wheelUntilTheEditorMoves(1);
        EXPECT_GT(up, 0) << "40 notches up over the box leave the editor where it was";
        EXPECT_LT(contentY(page), pageBeforeUp);
        EXPECT_EQ(contentY(box), 0);
    }
}

} // namespace
} // namespace quendral
