// The saved draft editor's package boxes in the real window, over the real
// store, for a seller on each marketplace and for none signed in: every box
// shows its number under the caption of the unit the draft holds it in, and
// typing a height keeps the length and width the size they were. Before, the
// marketplace captioned the boxes, so a draft of 12 x 9 x 4 inches showed
// "cm." and a typed height stored all three in centimetres.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftWorkingCopies/PackageUnitCases.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetailFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;
namespace Key = EbayDraftPublishFieldKey;

const QByteArray paneSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property ContentView contentView
    SavedDraftDetailPane {
        anchors.fill: parent
        anchors.margins: 16
        contentView: host.contentView
    }
}
)qml";

struct SavedDraftPackageBoxesSceneTest : ::testing::Test, test_support::SavedDraftDetailFixture {
    /// The seller the editor works for: none (signed out) or one registered on `marketplace`.
    void useMarketplace(const std::string& marketplace)
    {
        if (!marketplace.empty()) return signIn(marketplace);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID.reset();
        store().setProfile(profile);
    }

    static QQuickItem* part(QuickScene& scene, const QString& box, const QString& name)
    {
        QQuickItem* holder = scene.item(box);
        return holder ? qobject_cast<QQuickItem*>(testing_support::findObject(holder, name)) : nullptr;
    }
    static QString caption(QuickScene& scene, const QString& box)
    {
        QQuickItem* found = part(scene, box, QStringLiteral("unitCaption"));
        return found ? found->property("text").toString() : QStringLiteral("<no box>");
    }
    static QString shown(QuickScene& scene, const QString& box)
    {
        QQuickItem* found = part(scene, box, QStringLiteral("measureInput"));
        return found ? found->property("text").toString() : QStringLiteral("<no box>");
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
        auto scene = QuickScene::fromSource(
            paneSource, {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
                         .windowSize = QSize(900, 6000)});
        scene->settle(std::chrono::milliseconds(200));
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
                return shown(*scene, QStringLiteral("heightBox")) == QStringLiteral("4") &&
                       shown(*scene, QStringLiteral("weightSecondaryBox")) == QString::fromLatin1(c.secondary);
            })) << shown(*scene, QStringLiteral("heightBox")).toStdString()
                << " / " << shown(*scene, QStringLiteral("weightSecondaryBox")).toStdString();
            EXPECT_EQ(caption(*scene, QStringLiteral("weightPrimaryBox")), QString::fromLatin1(c.primaryCaption));
            EXPECT_EQ(caption(*scene, QStringLiteral("weightSecondaryBox")), QString::fromLatin1(c.secondaryCaption));
            EXPECT_EQ(shown(*scene, QStringLiteral("weightPrimaryBox")), QString::fromLatin1(c.primary));
            for (const char* box : {"lengthBox", "widthBox", "heightBox"})
                EXPECT_EQ(caption(*scene, QString::fromLatin1(box)), QString::fromLatin1(c.dimensionCaption)) << box;
            EXPECT_EQ(shown(*scene, QStringLiteral("lengthBox")), QStringLiteral("12"));
            if (index == 0)
                scene->saveScreenshot(QStringLiteral("SavedDraftPackageBoxes-") +
                                      QString::fromStdString(marketplace.empty() ? "NoSeller" : marketplace));

            // The seller types a new height over the old one.
            QQuickItem* height = part(*scene, QStringLiteral("heightBox"), QStringLiteral("measureInput"));
            ASSERT_TRUE(height);
            scene->click(height);
            scene->pressKey(Qt::Key_A, Qt::ControlModifier);
            scene->typeText(QStringLiteral("5"));
            scene->click(part(*scene, QStringLiteral("lengthBox"), QStringLiteral("measureInput")));
            EXPECT_EQ(working(id, Key::packageDimensionHeight), "5");
            EXPECT_EQ(working(id, Key::packageDimensionLength), "12");
            EXPECT_EQ(working(id, Key::packageDimensionWidth), "9");
            EXPECT_EQ(working(id, Key::packageDimensionUnit), c.dimensionUnit) << "length and width keep their size";
            EXPECT_EQ(working(id, Key::packageWeightValue), c.weight) << "the weight is untouched";
            EXPECT_EQ(caption(*scene, QStringLiteral("lengthBox")), QString::fromLatin1(c.dimensionCaption));
        }
    }
}

} // namespace
} // namespace quendral
