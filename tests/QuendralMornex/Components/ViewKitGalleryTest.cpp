// The shared view kit on one gallery window, grabbed for review, and the
// behaviour of its small controls through the scene.

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>

#include "QuendralMornex/Components/PublishedDraftCardModel.h"
#include "QuendralMornex/Components/ViewDensity.h"
#include "QuendralMornex/PhotoViewer/SearchPreviewContext.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

TEST(ViewKitGallery, EveryComponentOnOneWindow)
{
    PublishedDraftCardModel cardModel;
    PublishedDraftRecord draft;
    draft.editorSnapshot.title = "Brass desk lamp with green glass shade, 1950s, working";
    draft.suggestedPrice = "64.00";
    draft.publishEvents.push_back({.environment = EbayEnvironment::sandbox, .listingID = "110553218896"});
    cardModel.setDraft(draft);

    auto scene = QuickScene::fromSource(
        R"(
        import QtQuick
        import QuendralMornex
        Rectangle {
            id: gallery
            width: 1000; height: 760
            color: "white"
            property PublishedDraftCardModel cardModel
            AppBackdropView { anchors.fill: parent }
            Column {
                x: 16; y: 16; width: 460; spacing: 12
                DraftWorkspaceRibbonHeader {
                    width: parent.width
                    title: "Saved Drafts"
                    accessories: [
                        Component { PillButton { text: "Publish"; pillStyle: AppButtonStyle.primary } },
                        Component { PillButton { text: "Delete"; pillStyle: AppButtonStyle.danger } }
                    ]
                }
                DraftRibbonSearchField { width: parent.width; placeholder: "Search drafts"; text: "lamp" }
                DraftRibbonMenuControl { width: 200; title: "Sort"; value: "Last saved, newest first" }
                SegmentedPillButtonRow {
                    width: parent.width
                    options: [{id: "all", title: "All"}, {id: "ready", title: "Ready"}, {id: "blocked", title: "Blocked"}]
                    selectedID: "ready"
                }
                PublishedDraftCard { width: parent.width; model: gallery.cardModel; showsMark: true; isSelected: true }
                Row {
                    spacing: 12
                    SelectableImageCard { originalFilename: "IMG_2041.jpg"; importedAt: new Date(2026, 11, 17, 9, 41); isSelected: true }
                    ReadOnlyImageCard { originalFilename: "a-very-long-file-name-that-is-cut.jpg" }
                }
            }
            Column {
                x: 500; y: 16; width: 480; spacing: 12
                ModernEmptyState {
                    width: parent.width; height: 220
                    title: "No saved drafts yet"
                    systemImage: "photo"
                    description: "Drafts you save from a run appear here. Open one to edit, version and publish it."
                }
                DraftWorkspaceRibbonHeader {
                    objectName: "narrowHeader"
                    width: 200
                    title: "Published"
                    accessories: [
                        Component { PillButton { text: "Refresh" } },
                        Component { PillButton { text: "Export" } },
                        Component { PillButton { text: "Archive" } }
                    ]
                }
                RowTag { title: "3 photos" }
                RowQueueStatusTag { status: "running" }
            }
        })",
        {.initialProperties = {{QStringLiteral("cardModel"), QVariant::fromValue(&cardModel)}},
         .windowSize = QSize(1000, 760)});
    ASSERT_TRUE(scene->root());
    scene->settle(std::chrono::milliseconds(200));
    QObject* narrow = scene->find(QStringLiteral("narrowHeader"));
    ASSERT_TRUE(narrow);
    EXPECT_FALSE(narrow->property("showsWideForm").toBool());
    const auto path = scene->saveScreenshot(QStringLiteral("ViewKitGallery"));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(ViewKitGallery, TheStyledStockControlsStayInsideTheWindowAndCutNoLabel)
{
    auto scene = QuickScene::fromSource(
        R"(
        import QtQuick
        import QuendralMornex
        Rectangle {
            width: 640; height: 420
            color: AppPalette.soft
            Column {
                x: 16; y: 16; spacing: 14
                Row {
                    spacing: 16
                    AppSwitch { objectName: "switchOn"; checked: true }
                    AppSwitch { objectName: "switchOff" }
                    AppSwitch { checked: true; enabled: false }
                    AppSwitch { text: "Pin on workflow landing" }
                }
                AppProgressBar { width: 300; value: 0.4 }
                AppProgressBar { width: 300; indeterminate: true }
                Item { width: 1; height: 40 }
                PillButton {
                    text: "Help"
                    AppToolTip {
                        objectName: "galleryHelp"
                        shown: true
                        text: "Claude (Anthropic) reads photos well but is not recommended for identification runs: it costs more per item and names fewer catalog products."
                    }
                }
            }
            PillButton {
                id: opener
                objectName: "menuOpener"
                x: 520; y: 16
                text: "Sort"
                AppMenu {
                    id: menu
                    objectName: "galleryMenu"
                    y: opener.height + 4
                    AppMenuItem { text: "Newest first"; checkable: true; checked: true }
                    AppMenuItem { text: "Oldest first"; checkable: true }
                    AppMenuSeparator {}
                    AppMenuItem { symbol: "cpu"; text: "Claude (Anthropic) — Not recommended" }
                    AppMenuItem { text: "Unavailable"; enabled: false }
                    AppMenuItem { text: "Delete"; tint: AppPalette.danger }
                }
            }
        })",
        {.windowSize = QSize(640, 420)});
    ASSERT_TRUE(scene->root());
    QObject* menu = scene->find(QStringLiteral("galleryMenu"));
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(scene->waitUntil([&] { return menu->property("opened").toBool(); }));
    scene->settle(std::chrono::milliseconds(100));

    // Opened near the right edge, the menu moves in and keeps its margin.
    auto* menuItem = menu->property("contentItem").value<QQuickItem*>()->parentItem();
    ASSERT_TRUE(menuItem);
    const QRectF shown = menuItem->mapRectToScene(QRectF(0, 0, menuItem->width(), menuItem->height()));
    EXPECT_GE(shown.left(), 8.0);
    EXPECT_LE(shown.right(), 640.0 - 8.0);
    // No label is cut short: the menu is as wide as its widest item.
    int labels = 0;
    const std::function<void(QQuickItem*)> checkLabels = [&](QQuickItem* item) {
        if (item->objectName() == QStringLiteral("menuItemLabel")) {
            ++labels;
            EXPECT_FALSE(item->property("truncated").toBool()) << item->property("text").toString().toStdString();
        }
        for (QQuickItem* child : item->childItems()) checkLabels(child);
    };
    checkLabels(menuItem);
    EXPECT_EQ(labels, 5);

    // A long help text wraps inside its card.
    QQuickItem* help = scene->item(QStringLiteral("galleryHelp"));
    ASSERT_TRUE(help);
    QObject* tip = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        tip = help->property("toolTip").value<QObject*>();
        return tip && tip->property("opened").toBool();
    }));
    EXPECT_LE(tip->property("width").toDouble(), 320.0 + 20.0);
    EXPECT_GT(tip->property("contentItem").value<QQuickItem*>()->property("lineCount").toInt(), 1);
    scene->saveScreenshot(QStringLiteral("ViewKitGallery-controls"));

    // The drawn track takes the click.
    QMetaObject::invokeMethod(menu, "close");
    scene->click(QStringLiteral("switchOff"));
    EXPECT_TRUE(scene->find(QStringLiteral("switchOff"))->property("checked").toBool());
}

TEST(DraftWorkspaceRibbonHeader, ControlsMoveBelowTheTitleAndWrapWhenNarrow)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            width: 600; height: 300
            DraftWorkspaceRibbonHeader {
                objectName: "header"
                width: 600
                title: "Saved Drafts"
                accessories: [
                    Component { Rectangle { implicitWidth: 100; implicitHeight: 30 } },
                    Component { Rectangle { implicitWidth: 100; implicitHeight: 30 } }
                ]
            }
        })");
    ASSERT_TRUE(scene->root());
    QQuickItem* header = scene->item(QStringLiteral("header"));
    EXPECT_TRUE(header->property("showsWideForm").toBool());
    EXPECT_EQ(header->implicitHeight(), 30);

    header->setWidth(250);
    EXPECT_TRUE(scene->waitForProperty(header, "showsWideForm", false));
    QQuickItem* flow = scene->item(QStringLiteral("ribbonFlow"));
    EXPECT_TRUE(scene->waitUntil([&] { return flow->implicitHeight() == 30; }));

    header->setWidth(150);
    EXPECT_TRUE(scene->waitUntil([&] { return flow->implicitHeight() == 68; }));
}

TEST(SegmentedPillButtonRow, PressingAPillSelectsItsOptionExactly)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        SegmentedPillButtonRow {
            objectName: "segments"
            width: 360
            options: [{id: "draft", title: "Draft"}, {id: "fast", title: "Fast ID"}, {id: "Draft", title: "Upper"}]
            selectedID: "fast"
        })");
    ASSERT_TRUE(scene->root());
    QObject* segments = scene->root();
    const auto selected = [&](const char* id) {
        return scene->find(QStringLiteral("segmentedPill_") + QLatin1String(id))->property("isSelected").toBool();
    };
    EXPECT_TRUE(selected("fast"));
    EXPECT_FALSE(selected("draft"));

    scene->click(QStringLiteral("segmentedPill_draft"));
    EXPECT_EQ(segments->property("selectedID").toString(), QStringLiteral("draft"));
    EXPECT_TRUE(selected("draft"));
    EXPECT_FALSE(selected("Draft"));
    EXPECT_FALSE(selected("fast"));

    // The pills share the row equally (to the layout's whole-pixel rounding).
    EXPECT_NEAR(scene->item(QStringLiteral("segmentedPill_draft"))->width(),
                scene->item(QStringLiteral("segmentedPill_fast"))->width(), 1);

    segments->setProperty("selectedID", QStringLiteral("none"));
    EXPECT_FALSE(selected("draft") || selected("fast") || selected("Draft"));
}

TEST(SegmentedPillButtonRow, WithoutOptionsIsThePaddingAlone)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item { SegmentedPillButtonRow { objectName: "segments" } })");
    ASSERT_TRUE(scene->root());
    QQuickItem* segments = scene->item(QStringLiteral("segments"));
    EXPECT_EQ(segments->implicitWidth(), 12);
    EXPECT_EQ(segments->implicitHeight(), 12);
}

TEST(DraftRibbonSearchField, ClearButtonShowsOnlyForTextAndEmptiesIt)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            id: owner
            objectName: "owner"
            property string query: "   "
            DraftRibbonSearchField {
                objectName: "search"; width: 240
                text: owner.query
                onEdited: value => owner.query = value
            }
        })");
    ASSERT_TRUE(scene->root());
    QObject* owner = scene->find(QStringLiteral("owner"));
    QQuickItem* clear = scene->item(QStringLiteral("ribbonSearchClear"));
    EXPECT_FALSE(clear->isVisible());
    owner->setProperty("query", QString());
    scene->focus(QStringLiteral("ribbonSearchInput"));
    scene->typeText(QStringLiteral("l"));
    EXPECT_TRUE(scene->waitForProperty(owner, "query", QStringLiteral("l")));
    EXPECT_TRUE(clear->isVisible());
    scene->click(clear);
    EXPECT_EQ(owner->property("query").toString(), QString());
    EXPECT_FALSE(clear->isVisible());
    // The owner's value still reaches the field after the seller typed into it.
    owner->setProperty("query", QStringLiteral("lamp"));
    EXPECT_EQ(scene->item(QStringLiteral("ribbonSearchInput"))->property("text").toString(), QStringLiteral("lamp"));
}

TEST(ViewDensity, TheMainWindowValueAndItsMinimumSize)
{
    const ViewDensity& density = ViewDensity::mainWindow();
    EXPECT_EQ(density.minimumRootWidth(), 1200);
    EXPECT_EQ(density.minWindowHeight, 700);
    // The default of 1180 by 820 lies below the minimum width: the window opens at the minimum width.
    EXPECT_EQ(density.openingWindowWidth(), 1200);
    EXPECT_EQ(density.openingWindowHeight(), 820);
    EXPECT_EQ(density.poolCardWidth, 142);
    EXPECT_EQ(density.rowImageStripHeight, 136);

    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            property viewDensity density: ViewDensities.mainWindow
            property real cardWidth: density.rowCardWidth
            property real rootWidth: ViewDensities.minimumRootWidth
        })");
    ASSERT_TRUE(scene->root());
    EXPECT_EQ(scene->root()->property("cardWidth").toDouble(), 136);
    EXPECT_EQ(scene->root()->property("rootWidth").toDouble(), 1200);
}

TEST(SearchPreviewContext, SameAddressAndTextAreOnePresentation)
{
    const SearchPreviewContext first{*Url::parse("https://www.ebay.com/sch/i.html?_nkw=brass+lamp"), "brass lamp"};
    const SearchPreviewContext second{*Url::parse("https://www.ebay.com/sch/i.html?_nkw=brass+lamp"), "brass lamp"};
    EXPECT_EQ(first.id(), second.id());
    EXPECT_EQ(first.id(), "https://www.ebay.com/sch/i.html?_nkw=brass+lamp|brass lamp");
    EXPECT_NE(first.id(), (SearchPreviewContext{first.url, "brass lamps"}).id());
}

} // namespace
} // namespace quendral
