// A seller types into bound fields of a saved draft in a real scene: the
// fields show what was typed, the working copy follows each keystroke, and
// once the autosave's time has passed the store writes the draft once.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>

#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

struct DraftFieldBindingSceneTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft lamp = makeSavedDraft("Brass desk lamp");

    DraftFieldBindingSceneTest() { open({lamp}); }

    std::unique_ptr<QuickScene> editor()
    {
        return QuickScene::fromSource(
            R"(
            import QtQuick
            import QuendralMornex
            Column {
                id: root
                property DraftWorkingCopies copies
                property string draftID
                width: 420; spacing: 12; padding: 12
                // A stored field written through its binding at every
                // keystroke, filtered as the binding's field takes it.
                component BoundField: StoredTextField {
                    id: field
                    property DraftFieldBinding binding
                    storedText: binding ? String(binding.value) : ""
                    keystrokeText: function(typed) { return field.binding ? field.binding.keystrokeText(typed) : typed }
                    onTyped: value => { if (binding) binding.setValue(value) }
                }
                BoundField {
                    objectName: "titleField"
                    width: 380
                    binding: DraftFieldBinding {
                        workingCopies: root.copies; draftID: root.draftID
                        kind: DraftFieldBinding.SnapshotText; fieldKey: "title"; maxLength: 80
                    }
                }
                BoundField {
                    objectName: "priceField"
                    width: 160
                    binding: DraftFieldBinding {
                        workingCopies: root.copies; draftID: root.draftID
                        kind: DraftFieldBinding.SnapshotText; fieldKey: "listPrice"
                        inputFilter: DraftFieldBinding.Money
                    }
                }
            })",
            {.initialProperties = {{QStringLiteral("copies"), QVariant::fromValue(&copies())},
                                   {QStringLiteral("draftID"), QString::fromStdString(lamp.id.uuidString())}},
             .windowSize = QSize(420, 140)});
    }
};

TEST_F(DraftFieldBindingSceneTest, TypingIntoBoundFieldsIsSavedOnceAfterTheAutosaveDelay)
{
    auto scene = editor();
    ASSERT_TRUE(scene->root());
    QQuickItem* title = scene->item(QStringLiteral("titleField"));
    QQuickItem* price = scene->item(QStringLiteral("priceField"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Brass desk lamp"));

    scene->focus(QStringLiteral("titleField"));
    scene->pressKey(Qt::Key_End);
    scene->typeText(QStringLiteral(", green shade"));
    EXPECT_EQ(copies().savedDraftSnapshot(lamp.id, {}).title, "Brass desk lamp, green shade");

    // A decimal comma stays on screen while its digits are still to come.
    scene->focus(QStringLiteral("priceField"));
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText(QStringLiteral("12,"));
    EXPECT_EQ(price->property("text").toString(), QStringLiteral("12,"));
    EXPECT_EQ(copies().savedDraftSnapshot(lamp.id, {}).listPrice, "12");
    scene->typeText(QStringLiteral("5"));
    EXPECT_EQ(price->property("text").toString(), QStringLiteral("12,5"));
    EXPECT_EQ(copies().savedDraftSnapshot(lamp.id, {}).listPrice, "12.5");

    // Each keystroke re-armed the autosave: nothing is written before its delay has passed.
    timers->advance(1100ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 0);
    timers->advance(100ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass desk lamp, green shade");
    EXPECT_EQ(stored(lamp.id).editorSnapshot.listPrice, "12.5");
    EXPECT_EQ(stored(lamp.id).versionHistory.size(), 1u);

    // Leaving the field shows the stored value.
    scene->focus(QStringLiteral("titleField"));
    EXPECT_TRUE(scene->waitForProperty(price, "text", QStringLiteral("12.5")));
    scene->saveScreenshot(QStringLiteral("DraftFieldBindingScene"));

    timers->advance(5000ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);
}

} // namespace
} // namespace quendral
