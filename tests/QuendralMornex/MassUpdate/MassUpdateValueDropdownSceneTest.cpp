// The mass update sheet's searchable dropdowns driven in a scene of their own:
// typing only filters, Return takes only an option the search names (the one
// table of typed texts every matching control is driven with), the clear
// entry asks for a clear, one dropdown of the sheet is open at a time, and a
// list closes on a pick, on Escape, when Tab takes the focus on and on a
// click outside it on something that takes no focus.

#include <gtest/gtest.h>

#include <QQuickItem>

#include <vector>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDropdownRules.h"
#include "support/SellerTypedPicks.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

const QString countryKey = QStringLiteral("mass-update|legacyCountry");
const QString policyKey = QStringLiteral("mass-update|shippingPolicy");

const QByteArray twoDropdowns = R"qml(
import QtQuick
import QtQuick.Controls
import QuendralMornex
Column {
    property MassUpdateDropdowns dropdowns
    property string country
    property string countrySelection
    property bool countryCleared: false
    property string policy: "Standard"
    spacing: 12
    padding: 12
    MassUpdateValueDropdown {
        dropdowns: parent.dropdowns
        dropdownKey: "mass-update|legacyCountry"
        value: parent.country
        selectionText: parent.countrySelection
        hasOptions: true
        clearRequested: parent.countryCleared
        placeholder: "Select country"
        clearSelectionDisplayText: "Country will be cleared"
    }
    MassUpdateValueDropdown {
        dropdowns: parent.dropdowns
        dropdownKey: "mass-update|shippingPolicy"
        value: parent.policy
        hasOptions: true
        placeholder: "Select shipping policy"
    }
    // The sheet's next field, where Tab goes.
    TextField { objectName: "nextField"; width: 200 }
}
)qml";

struct MassUpdateValueDropdownSceneTest : ::testing::Test {
    MassUpdateValueDropdownSceneTest()
    {
        const std::vector<SearchableSelectionOption> countries{
            {"AT", "Austria"}, {"DE", "Germany"}, {"GH", "Ghana"}, {"US", "United States"}};
        // The rows' bindings: the value, then the clear request.
        dropdowns.setTarget(
            countryKey.toStdString(),
            {.options = countries,
             .value = [this] { return rootText("country").toStdString(); },
             .writeValue =
                 [this, countries](const std::string& value) {
                     scene->root()->setProperty("country", QString::fromStdString(value));
                     scene->root()->setProperty(
                         "countrySelection",
                         QString::fromStdString(MassUpdateDropdownRules::selectionText(countries, value)));
                 },
             .setClearRequested = [this](bool requested) { scene->root()->setProperty("countryCleared", requested); }});
        dropdowns.setTarget(policyKey.toStdString(), {.options = {{"Standard", "Standard"}, {"Express", "Express"}},
                                                      .value = [this] { return rootText("policy").toStdString(); },
                                                      .writeValue =
                                                          [this](const std::string& value) {
                                                              scene->root()->setProperty("policy",
                                                                                         QString::fromStdString(value));
                                                          },
                                                      .setClearRequested = {}});
        scene = QuickScene::fromSource(
            twoDropdowns, {.initialProperties = {{QStringLiteral("dropdowns"), QVariant::fromValue(&dropdowns)}},
                           .windowSize = QSize(400, 420)});
    }

    QString part(const QString& key, const char* name) const { return key + QLatin1Char('|') + name; }
    QString text(const QString& key, const char* name) const
    {
        return scene->item(part(key, name))->property("text").toString();
    }
    QString rootText(const char* property) const { return scene->root()->property(property).toString(); }
    std::optional<std::string> expanded() const { return viewState.draftsState().expandedMassUpdateDropdownFieldKey; }

    MainViewState viewState;
    MassUpdateDropdowns dropdowns{viewState};
    std::unique_ptr<QuickScene> scene;
};

TEST_F(MassUpdateValueDropdownSceneTest, ReturnOnGerChangesNothingAndOnGermanyChooses)
{
    EXPECT_EQ(text(countryKey, "display"), QStringLiteral("Select country"));
    scene->click(part(countryKey, "box"));
    ASSERT_EQ(expanded(), countryKey.toStdString());
    // The search field takes the keyboard at once.
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(part(countryKey, "search"))->hasActiveFocus(); }));

    scene->typeText(QStringLiteral("ger"));
    scene->settle();
    EXPECT_EQ(scene->item(part(countryKey, "options"))->property("count").toInt(), 1);
    scene->pressKey(Qt::Key_Return);
    EXPECT_EQ(rootText("country"), QString());
    EXPECT_EQ(expanded(), countryKey.toStdString());
    EXPECT_EQ(text(countryKey, "search"), QStringLiteral("ger"));

    scene->typeText(QStringLiteral("many"));
    scene->pressKey(Qt::Key_Return);
    EXPECT_EQ(rootText("country"), QStringLiteral("DE"));
    EXPECT_FALSE(expanded());
    scene->settle();
    EXPECT_EQ(text(countryKey, "display"), QStringLiteral("Germany"));

    // Reopened, it searches for the choice: only Germany, with its check mark, under the clear entry.
    scene->click(part(countryKey, "chevron"));
    scene->settle();
    EXPECT_EQ(text(countryKey, "search"), QStringLiteral("Germany"));
    EXPECT_EQ(scene->item(part(countryKey, "options"))->property("count").toInt(), 1);
    EXPECT_TRUE(scene->find(part(countryKey, "clear")));
    // A search that finds nothing shows why, and no list at all.
    scene->item(part(countryKey, "search"))->forceActiveFocus();
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText(QStringLiteral("zzz"));
    scene->settle();
    EXPECT_EQ(text(countryKey, "message"),
              QStringLiteral("No matching values. Choose a listed option to keep this update valid."));
    EXPECT_FALSE(scene->item(part(countryKey, "options"))->isVisible());
    scene->saveScreenshot(QStringLiteral("MassUpdateValueDropdownNoMatch"));
}

TEST_F(MassUpdateValueDropdownSceneTest, OpeningAnotherDropdownClosesTheFirst)
{
    scene->click(part(countryKey, "box"));
    ASSERT_EQ(expanded(), countryKey.toStdString());
    scene->saveScreenshot(QStringLiteral("MassUpdateValueDropdownOpen"));

    scene->click(part(policyKey, "box"));
    EXPECT_EQ(expanded(), policyKey.toStdString());
    scene->settle();
    EXPECT_FALSE(scene->item(part(countryKey, "search"))->isVisible());
    EXPECT_TRUE(scene->item(part(policyKey, "search"))->isVisible());
    // Its search starts at the current choice; the country's search field losing
    // the focus late does not close it.
    EXPECT_EQ(text(policyKey, "search"), QStringLiteral("Standard"));

    // A tap on the open box keeps it open; the chevron closes it.
    scene->click(part(policyKey, "box"));
    EXPECT_EQ(expanded(), policyKey.toStdString());
    scene->click(part(policyKey, "chevron"));
    EXPECT_FALSE(expanded());
}

TEST_F(MassUpdateValueDropdownSceneTest, TheClearEntryAsksForAClearAndAnOptionWithdrawsIt)
{
    scene->click(part(countryKey, "box"));
    scene->settle();
    scene->click(part(countryKey, "clear"));
    EXPECT_EQ(rootText("country"), QString());
    EXPECT_TRUE(scene->root()->property("countryCleared").toBool());
    EXPECT_FALSE(expanded());
    scene->settle();
    EXPECT_EQ(text(countryKey, "display"), QStringLiteral("Country will be cleared"));

    // Opened again it searches for nothing: every option is listed.
    scene->click(part(countryKey, "box"));
    scene->settle();
    EXPECT_EQ(text(countryKey, "search"), QString());
    EXPECT_EQ(scene->item(part(countryKey, "options"))->property("count").toInt(), 4);
    scene->click(part(countryKey, "option2"));
    EXPECT_EQ(rootText("country"), QStringLiteral("GH"));
    EXPECT_FALSE(scene->root()->property("countryCleared").toBool());
    EXPECT_EQ(viewState.draftsState().massUpdateDropdownSearchTextByFieldKey.at(countryKey.toStdString()), "Ghana");
}

// The clear entry heads the list: every opening shows it whole at the list's
// top, whatever the list showed when it last closed.
TEST_F(MassUpdateValueDropdownSceneTest, EveryOpeningShowsTheClearEntryWholeAtTheTop)
{
    const auto clearEntryTop = [&] {
        QQuickItem* list = scene->item(part(countryKey, "options"));
        QQuickItem* clear = scene->item(part(countryKey, "clear"));
        return list && clear ? clear->mapToItem(list, QPointF(0, 0)).y() : -1000.0;
    };
    for (int opening = 0; opening < 3; ++opening) {
        scene->click(part(countryKey, "box"));
        ASSERT_EQ(expanded(), countryKey.toStdString());
        scene->settle();
        EXPECT_GE(clearEntryTop(), 0) << "opening " << opening << ": the clear entry lies under the field";
        EXPECT_LE(clearEntryTop(), 2) << "opening " << opening;
        if (opening == 0) scene->saveScreenshot(QStringLiteral("MassUpdateValueDropdownClearEntryShown"));
        // Scrolled down to the last options before it closes.
        scene->wheel(scene->item(part(countryKey, "options")), -3);
        scene->settle();
        scene->click(part(countryKey, "chevron"));
        ASSERT_FALSE(expanded());
        scene->settle();
    }
}

// Return takes an option the typed text spells another way, and nothing
// else: "105" leaves the value, the open list and the query as they were.
TEST_F(MassUpdateValueDropdownSceneTest, ReturnTakesOnlyTheListedValueTheTypedTextSpells)
{
    const std::vector<std::string>* listed = nullptr;
    for (const auto& pick : testing_support::sellerTypedPicks()) {
        SCOPED_TRACE(std::string("'") + pick.typed + "'");
        if (pick.listed != listed) {
            listed = pick.listed;
            std::vector<SearchableSelectionOption> options;
            for (const std::string& value : *listed) options.push_back({.value = value, .label = value});
            dropdowns.setTarget(countryKey.toStdString(),
                                {.options = options,
                                 .value = [this] { return rootText("country").toStdString(); },
                                 .writeValue =
                                     [this](const std::string& value) {
                                         scene->root()->setProperty("country", QString::fromStdString(value));
                                     },
                                 .setClearRequested = {}});
            scene->root()->setProperty("country", QString());
        }
        const std::string before = rootText("country").toStdString();
        if (!expanded()) scene->click(part(countryKey, "box"));
        ASSERT_EQ(expanded(), countryKey.toStdString());
        QQuickItem* search = scene->item(part(countryKey, "search"));
        ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); }));
        scene->pressKey(Qt::Key_A, Qt::ControlModifier);
        scene->typeText(QString::fromUtf8(pick.typed));
        scene->pressKey(Qt::Key_Return);

        if (pick.picked) {
            EXPECT_EQ(rootText("country").toStdString(), *pick.picked);
            EXPECT_FALSE(expanded()) << "a pick closes the list";
        } else {
            EXPECT_EQ(rootText("country").toStdString(), before) << "nothing is taken";
            EXPECT_EQ(expanded(), countryKey.toStdString()) << "the list stays open";
            EXPECT_EQ(search->property("text").toString().toStdString(), pick.typed);
        }
    }
}

TEST_F(MassUpdateValueDropdownSceneTest, AListClosesOnAPickOnEscapeAndOnTab)
{
    enum class Action { pick, escape, tab, clickOutside };
    struct Case {
        const char* what;
        Action action;
        const char* country;
    };
    const std::vector<Case> cases{
        {"a pick", Action::pick, "DE"},
        {"Escape", Action::escape, ""},
        {"Tab", Action::tab, ""},
        // The sheet's background under the fields takes no focus: the click alone closes the list.
        {"a click on nothing outside it", Action::clickOutside, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->root()->setProperty("country", QString());
        scene->click(part(countryKey, "box"));
        ASSERT_EQ(expanded(), countryKey.toStdString());
        ASSERT_TRUE(scene->waitUntil([&] { return scene->item(part(countryKey, "search"))->hasActiveFocus(); }));
        scene->typeText(QStringLiteral("ger"));
        scene->settle();
        switch (c.action) {
        case Action::pick: scene->click(part(countryKey, "option0")); break;
        case Action::escape: scene->pressKey(Qt::Key_Escape); break;
        case Action::tab: scene->pressKey(Qt::Key_Tab); break;
        case Action::clickOutside: scene->clickAtWindow(QPointF(390, 412)); break;
        }
        EXPECT_TRUE(scene->waitUntil([&] { return !expanded().has_value(); })) << "the list closes";
        EXPECT_FALSE(scene->item(part(countryKey, "options"))->isVisible());
        EXPECT_EQ(rootText("country").toStdString(), c.country);
        if (c.action == Action::tab) {
            EXPECT_TRUE(scene->item(QStringLiteral("nextField"))->hasActiveFocus()) << "Tab took the focus on";
        }
    }
}

} // namespace
} // namespace quendral
