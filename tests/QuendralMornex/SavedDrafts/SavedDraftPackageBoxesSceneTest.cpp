// The saved draft editor's package boxes in the real window, over the real
// store, for a seller on each marketplace and for none signed in: every box
// shows its number under the caption of the unit the draft holds it in, and
// typing a height keeps the length and width the size they were. Before, the
// marketplace captioned the boxes, so a draft of 12 x 9 x 4 inches showed
// "cm." and a typed height stored all three in centimetres.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftWorkingCopies/PackageUnitCases.h"
#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetailFixture.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::QuickScene;
namespace Key = EbayDraftPublishFieldKey;

/// A part of a named package box ("unitCaption", "measureInput"), or nullptr.
QQuickItem* part(QuickScene& scene, const char* box, const char* name)
{
    QQuickItem* holder = scene.item(QString::fromLatin1(box));
    return holder ? qobject_cast<QQuickItem*>(testing_support::findObject(holder, QString::fromLatin1(name))) : nullptr;
}
QString boxText(QuickScene& scene, const char* box, const char* name)
{
    QQuickItem* found = part(scene, box, name);
    return found ? found->property("text").toString() : QStringLiteral("<no box>");
}

struct SavedDraftPackageBoxesSceneTest : ::testing::Test, test_support::SavedDraftDetailFixture {
    /// The seller the editor works for: none (signed out) or one registered on `marketplace`.
    void useMarketplace(const std::string& marketplace)
    {
        if (!marketplace.empty()) return signIn(marketplace);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID.reset();
        store().setProfile(profile);
    }

    std::string working(const Uuid& id, std::string_view key)
    {
        const auto& values = copies().savedDraftSnapshot(id, stored(id).editorSnapshot).fieldValuesByName;
        const auto found = values.find(std::string(key));
        return found == values.end() ? "<absent>" : found->second;
    }
};

TEST_F(SavedDraftPackageBoxesSceneTest, EveryBoxShowsAndTakesTheUnitTheDraftHoldsOnEveryMarketplace)
{
    const auto& cases = test_support::packageUnitCases();
    for (const std::string& marketplace : test_support::packageUnitMarketplaces()) {
        view.reset();
        useMarketplace(marketplace);
        std::vector<SavedListingDraft> drafts;
        for (const auto& c : cases) {
            SavedListingDraft draft = makeDraft(std::string("Parcel in ") + c.weightUnit, 0);
            for (const auto& [key, value] : c.fields()) draft.editorSnapshot.fieldValuesByName[key] = value;
            drafts.push_back(draft);
        }
        open(drafts);
        std::vector<Uuid> ids;
        for (const auto& draft : drafts) ids.push_back(draft.id);
        show(ids, ids.front());
        auto scene = detailPaneScene(QSize(900, 6000));
        // A seller registered on a site the app does not list (EBAY_DE) has
        // no marketplace: the editor works as for no seller.
        ASSERT_EQ(detail().marketplaceID().toStdString(), marketplace == "EBAY_DE" ? "" : marketplace);

        for (std::size_t index = 0; index < cases.size(); ++index) {
            const auto& c = cases[index];
            const Uuid& id = ids[index];
            SCOPED_TRACE((marketplace.empty() ? std::string("no seller") : marketplace) + ", " + c.weightUnit +
                         " and " + c.dimensionUnit);
            show(ids, id);
            ASSERT_TRUE(scene->waitUntil([&] {
                return boxText(*scene, "heightBox", "measureInput") == QStringLiteral("4") &&
                       boxText(*scene, "weightSecondaryBox", "measureInput") == QString::fromLatin1(c.secondary);
            })) << boxText(*scene, "heightBox", "measureInput").toStdString()
                << " / " << boxText(*scene, "weightSecondaryBox", "measureInput").toStdString();
            EXPECT_EQ(boxText(*scene, "weightPrimaryBox", "unitCaption"), QString::fromLatin1(c.primaryCaption));
            EXPECT_EQ(boxText(*scene, "weightSecondaryBox", "unitCaption"), QString::fromLatin1(c.secondaryCaption));
            EXPECT_EQ(boxText(*scene, "weightPrimaryBox", "measureInput"), QString::fromLatin1(c.primary));
            for (const char* box : {"lengthBox", "widthBox", "heightBox"})
                EXPECT_EQ(boxText(*scene, box, "unitCaption"), QString::fromLatin1(c.dimensionCaption)) << box;
            EXPECT_EQ(boxText(*scene, "lengthBox", "measureInput"), QStringLiteral("12"));
            if (index == 0)
                scene->saveScreenshot(QStringLiteral("SavedDraftPackageBoxes-") +
                                      QString::fromStdString(marketplace.empty() ? "NoSeller" : marketplace));

            // The seller types a new height over the old one.
            QQuickItem* height = part(*scene, "heightBox", "measureInput");
            ASSERT_TRUE(height);
            scene->click(height);
            scene->pressKey(Qt::Key_A, Qt::ControlModifier);
            scene->typeText(QStringLiteral("5"));
            scene->click(part(*scene, "lengthBox", "measureInput"));
            EXPECT_EQ(working(id, Key::packageDimensionHeight), "5");
            EXPECT_EQ(working(id, Key::packageDimensionLength), "12");
            EXPECT_EQ(working(id, Key::packageDimensionWidth), "9");
            EXPECT_EQ(working(id, Key::packageDimensionUnit), c.dimensionUnit) << "length and width keep their size";
            EXPECT_EQ(working(id, Key::packageWeightValue), c.weight) << "the weight is untouched";
            EXPECT_EQ(boxText(*scene, "lengthBox", "unitCaption"), QString::fromLatin1(c.dimensionCaption));
        }
    }
}

// A stored weight the publish refuses shows in its box as it stands, outlined
// as every refused box is, while readiness names it; a weight it takes shows
// unmarked. Before, the boxes stood empty under "(optional)".
TEST_F(SavedDraftPackageBoxesSceneTest, AWeightThePublishRefusesShowsAsStoredAndMarked)
{
    const struct {
        const char* stored;
        QString primary;
        QString secondary;
        bool refused;
    } cases[] = {{"0", "0", "", true}, {"-1", "-1", "", true}, {"abc", "abc", "", true}, {"1.5", "1", "8", false}};
    std::vector<SavedListingDraft> drafts;
    for (const auto& c : cases) {
        SavedListingDraft draft = makeDraft(std::string("Parcel of ") + c.stored, 0);
        draft.editorSnapshot.fieldValuesByName[std::string(Key::packageWeightValue)] = c.stored;
        draft.editorSnapshot.fieldValuesByName[std::string(Key::packageWeightUnit)] = "POUND";
        drafts.push_back(draft);
    }
    open(drafts);
    std::vector<Uuid> ids;
    for (const auto& draft : drafts) ids.push_back(draft.id);
    show(ids, ids.front());
    auto scene = detailPaneScene(QSize(900, 6000));
    const auto outline = [&](const char* box) {
        QQuickItem* item = scene->item(QString::fromLatin1(box));
        const QObject* border = item ? item->property("border").value<QObject*>() : nullptr;
        return border ? border->property("color").value<QColor>() : QColor();
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.stored);
        show(ids, ids[index]);
        ASSERT_TRUE(scene->waitUntil([&] { return boxText(*scene, "weightPrimaryBox", "measureInput") == c.primary; }))
            << boxText(*scene, "weightPrimaryBox", "measureInput").toStdString();
        EXPECT_EQ(boxText(*scene, "weightSecondaryBox", "measureInput"), c.secondary);
        for (const char* box : {"weightPrimaryBox", "weightSecondaryBox"})
            EXPECT_EQ(outline(box), FieldEditorRules::boxOutlineColor(c.refused)) << box;
        const std::vector<std::string> issues = detail().readiness().issues;
        EXPECT_EQ(std::count(issues.begin(), issues.end(), "Package weight must be a number greater than zero."),
                  c.refused ? 1 : 0)
            << text::join(issues, "\n");
        if (index == 0) scene->saveScreenshot(QStringLiteral("SavedDraftPackageBoxesRefusedWeight"));
    }
}

// Dimensions alike: "-1" shows as "-1", never as the "1" the number filter
// made of it, and "abc" as "abc", each outlined; a size the publish takes is not.
TEST_F(SavedDraftPackageBoxesSceneTest, ADimensionThePublishRefusesShowsAsStoredAndMarked)
{
    SavedListingDraft parcel = makeDraft("Parcel of odd sizes", 0);
    parcel.editorSnapshot.fieldValuesByName[std::string(Key::packageDimensionLength)] = "-1";
    parcel.editorSnapshot.fieldValuesByName[std::string(Key::packageDimensionWidth)] = "abc";
    parcel.editorSnapshot.fieldValuesByName[std::string(Key::packageDimensionHeight)] = "4";
    parcel.editorSnapshot.fieldValuesByName[std::string(Key::packageDimensionUnit)] = "INCH";
    open({parcel});
    show({parcel.id}, parcel.id);
    auto scene = detailPaneScene(QSize(900, 6000));
    const auto outline = [&](const char* box) {
        QQuickItem* item = scene->item(QString::fromLatin1(box));
        const QObject* border = item ? item->property("border").value<QObject*>() : nullptr;
        return border ? border->property("color").value<QColor>() : QColor();
    };
    ASSERT_TRUE(scene->waitUntil([&] { return boxText(*scene, "heightBox", "measureInput") == QStringLiteral("4"); }));
    EXPECT_EQ(boxText(*scene, "lengthBox", "measureInput"), QStringLiteral("-1"));
    EXPECT_EQ(boxText(*scene, "widthBox", "measureInput"), QStringLiteral("abc"));
    EXPECT_EQ(outline("lengthBox"), FieldEditorRules::boxOutlineColor(true));
    EXPECT_EQ(outline("widthBox"), FieldEditorRules::boxOutlineColor(true));
    EXPECT_EQ(outline("heightBox"), FieldEditorRules::boxOutlineColor(false));
    const std::vector<std::string> issues = detail().readiness().issues;
    EXPECT_EQ(std::count(issues.begin(), issues.end(), "Package dimensions must be numbers greater than zero."), 1)
        << text::join(issues, "\n");
}

// The issue as a seller met it, in the application's own window with no
// seller signed in: a draft of 1.5 lb and 12 x 9 x 4 in, opened from the
// saved drafts list, shows 1 lbs. 8 oz. and inches (it showed 680 g. and
// "12 cm."), and a height typed into the window keeps inches for all three.
struct SavedDraftPackageBoxesWindowTest : ::testing::Test, test_support::AppStoreFixture {};

TEST_F(SavedDraftPackageBoxesWindowTest, WithNoSellerADraftInPoundsAndInchesShowsAndKeepsThem)
{
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    adoptStore(app.store());
    SavedListingDraft parcel;
    parcel.id = Uuid::random();
    parcel.createdAt = now - std::chrono::hours(2);
    parcel.editorSnapshot.title = "Cast iron skillet";
    parcel.editorSnapshot.fieldValuesByName = test_support::packageUnitCases().front().fields();
    store().drafts()->setSavedDrafts({parcel});
    ASSERT_EQ(app.contentView()->savedDraftDetail()->marketplaceID(), QString()) << "no seller signed in";

    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 1000}});
    scene->click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("savedDraftDetailScroll")) != nullptr; }));
    // Down the editor, as the wheel would, until the package boxes are made.
    auto* scroll = scene->item(QStringLiteral("savedDraftDetailScroll"));
    auto* page = scroll->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(page);
    const auto onScreen = [&] {
        QQuickItem* box = part(*scene, "heightBox", "measureInput");
        if (!box) return false;
        const qreal y = box->mapToScene(QPointF(0, box->height())).y();
        return y > 0 && y < scene->window()->height() - 40;
    };
    for (int step = 0; step < 40 && !onScreen(); ++step) {
        page->setProperty("contentY", page->property("contentY").toReal() + 300);
        scene->settle(std::chrono::milliseconds(50));
    }
    QQuickItem* height = part(*scene, "heightBox", "measureInput");
    ASSERT_TRUE(height) << "the package boxes are in the editor";
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(boxText(*scene, "weightPrimaryBox", "unitCaption"), QStringLiteral("lbs."));
    EXPECT_EQ(boxText(*scene, "weightSecondaryBox", "unitCaption"), QStringLiteral("oz."));
    EXPECT_EQ(boxText(*scene, "weightPrimaryBox", "measureInput"), QStringLiteral("1"));
    EXPECT_EQ(boxText(*scene, "weightSecondaryBox", "measureInput"), QStringLiteral("8"));
    EXPECT_EQ(boxText(*scene, "lengthBox", "unitCaption"), QStringLiteral("in."));
    EXPECT_EQ(boxText(*scene, "heightBox", "measureInput"), QStringLiteral("4"));
    scene->saveScreenshot(QStringLiteral("SavedDraftPackageBoxesNoSellerWindow"));

    scene->click(height);
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText(QStringLiteral("5"));
    scene->click(part(*scene, "lengthBox", "measureInput"));
    const auto working = [&](std::string_view key) {
        const auto snapshot = app.contentView()->draftWorkingCopies()->savedDraftSnapshot(parcel.id, {});
        const auto found = snapshot.fieldValuesByName.find(std::string(key));
        return found == snapshot.fieldValuesByName.end() ? std::string("<absent>") : found->second;
    };
    EXPECT_EQ(working(Key::packageDimensionHeight), "5");
    EXPECT_EQ(working(Key::packageDimensionLength), "12");
    EXPECT_EQ(working(Key::packageDimensionWidth), "9");
    EXPECT_EQ(working(Key::packageDimensionUnit), "INCH");
    EXPECT_EQ(boxText(*scene, "heightBox", "unitCaption"), QStringLiteral("in."));
    adoptStore(nullptr);
}

} // namespace
} // namespace quendral
