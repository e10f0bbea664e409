// Every menu made from a list, opened as a seller meets it in the real main
// window: each screen made by its first show (in steps between frames), each
// sheet as it opens, before any choice in the menu. The texts the open menu
// shows, top to bottom, are the ones its rules list, in their order; in the
// AI usage filters the check mark stands before the chosen title.

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralMornex/AIUsage/AIUsageTestReports.h"
#include "QuendralMornex/Journeys/SeededWorkspace.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using test_support::usageReport;

struct MenuOrderSceneTest : ::testing::Test, test_support::SeededWorkspace {
    MenuOrderSceneTest() : SeededWorkspace(QStringLiteral("MenuOrder")) {}

    /// The named menu of any window.
    /// The open menu's items as they stand on screen, top to bottom: each
    /// item's text, a divider as "—".
    static QStringList shownTexts(QObject* menu)
    {
        auto* list = menu->property("contentItem").value<QQuickItem*>();
        std::vector<std::pair<qreal, QString>> shown;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            const bool separator = item->inherits("QQuickMenuSeparator");
            if ((separator || item->inherits("QQuickMenuItem")) && item->height() > 0) {
                const QString text = item->property("text").toString();
                shown.emplace_back(item->mapToScene(QPointF(0, 0)).y(),
                                   separator || text.isEmpty() ? QStringLiteral("—") : text);
                return;
            }
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        if (list) walk(list);
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto& one, const auto& other) { return one.first < other.first; });
        QStringList texts;
        for (const auto& [y, text] : shown) texts.append(text);
        return texts;
    }

    /// Drawn where the seller sees it: no part of it faded out, and inside its window.
    static bool onScreen(const QQuickItem* item)
    {
        for (const QQuickItem* node = item; node; node = node->parentItem())
            if (node->opacity() <= 0) return false;
        const QRectF rect = item->mapRectToScene(item->boundingRect());
        return rect.intersects(QRectF(0, 0, item->window()->width(), item->window()->height()));
    }

    /// The first shown item of that name in any window, once one shows; nullptr when none does in time.
    /// (A window may keep a hidden part of the same name that a plain search finds first.)
    QQuickItem* waitForShown(const QString& objectName, std::chrono::milliseconds timeout = 10s)
    {
        QQuickItem* found = nullptr;
        waitUntil(
            [&] {
                for (QWindow* window : QGuiApplication::topLevelWindows()) {
                    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
                    if (!quickWindow || !quickWindow->isVisible()) continue;
                    for (QQuickItem* item : shownItemsNamed(quickWindow, objectName)) {
                        if (!onScreen(item)) continue;
                        found = item;
                        return true;
                    }
                }
                return false;
            },
            timeout);
        return found;
    }

    /// Clicks `opener` and waits for `menu` to open and lay out its items; false when it never opens.
    bool open(QQuickItem* openerItem, QObject* menuObject)
    {
        // Guarded: the scroll, the click and the waits run the event loop.
        const QPointer<QQuickItem> opener = openerItem;
        const QPointer<QObject> menu = menuObject;
        if (!opener || !menu) return false;
        scrollIntoView(opener);
        if (!opener) return false;
        click(opener);
        if (!waitUntil([&] { return menu && menu->property("opened").toBool(); })) return false;
        pause(100ms);
        return menu != nullptr;
    }

    void close(QObject* menuObject)
    {
        const QPointer<QObject> menu = menuObject;
        if (!menu) return;
        QMetaObject::invokeMethod(menu, "close");
        waitUntil([&] { return !menu || !menu->property("visible").toBool(); });
    }

    /// Opens the menu named `menuName` with the item named `opener` and expects it to show `expected`, top to
    /// bottom; the menu stays open.
    QObject* expectOpenedMenu(const QString& opener, const QString& menuName, const QStringList& expected)
    {
        const QPointer<QQuickItem> button = waitForShown(opener);
        const auto find = [&]() -> QObject* {
            QObject* found = button ? testing_support::findMadeObject(button, menuName) : nullptr;
            return found ? found : objectInAnyWindow(menuName);
        };
        QPointer<QObject> menu = find();
        if (!menu && button) {
            // A menu made when it is first opened, by the click that opens it.
            scrollIntoView(button);
            if (button) click(button);
            EXPECT_TRUE(waitUntil([&] { return (menu = find()) && menu->property("opened").toBool(); }))
                << menuName.toStdString() << " opens from " << opener.toStdString();
            pause(100ms);
        } else {
            EXPECT_TRUE(open(button, menu)) << menuName.toStdString() << " opens from " << opener.toStdString();
        }
        if (menu) {
            EXPECT_EQ(shownTexts(menu).join(" | ").toStdString(), expected.join(" | ").toStdString())
                << menuName.toStdString();
        }
        return menu;
    }

    /// The same for a ribbon's menu control (its "menu"), closed again after.
    void expectRibbonMenu(const QString& control, const QStringList& expected, const QString& screenshotName = {})
    {
        QQuickItem* owner = waitForShown(control);
        const QPointer<QObject> menu = owner ? owner->property("menu").value<QObject*>() : nullptr;
        ASSERT_TRUE(open(owner, menu)) << control.toStdString() << "'s menu opens";
        EXPECT_EQ(shownTexts(menu).join(" | ").toStdString(), expected.join(" | ").toStdString())
            << control.toStdString();
        if (!screenshotName.isEmpty()) screenshot(screenshotName);
        close(menu);
    }

    /// In the open menu, the checked item's mark stands before its title, and no other item's mark shows.
    void expectCheckMarkBeforeTheChosenTitle(QObject* menu, const QString& chosen)
    {
        int checked = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            if (item->inherits("QQuickMenuItem")) {
                auto* mark = qobject_cast<QQuickItem*>(
                    testing_support::findMadeObject(item, QStringLiteral("menuItemCheckmark")));
                auto* label = qobject_cast<QQuickItem*>(
                    testing_support::findMadeObject(item, QStringLiteral("menuItemLabel")));
                if (!mark || !label || !mark->isVisible() || mark->opacity() == 0) return;
                ++checked;
                EXPECT_EQ(item->property("text").toString(), chosen) << "only the chosen item carries the mark";
                EXPECT_LE(mark->mapToScene(QPointF(mark->width(), 0)).x(), label->mapToScene(QPointF(0, 0)).x())
                    << "the mark stands before the title";
                return;
            }
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(menu->property("contentItem").value<QQuickItem*>());
        EXPECT_EQ(checked, 1) << "one item carries the check mark";
    }

    /// Usage reports of five actions and all four providers, stored out of both orders.
    void storeReportsOfEveryActionAndProvider()
    {
        const struct {
            const char* action;
            AIUsageArea area;
            LLMProvider provider;
        } reports[] = {
            {"test-api-key", AIUsageArea::profile, LLMProvider::anthropic},
            {"identify-items", AIUsageArea::fastID, LLMProvider::moonshot},
            {"fill-blank-specifics", AIUsageArea::savedDrafts, LLMProvider::google},
            {"change-category", AIUsageArea::activeListings, LLMProvider::openAI},
            {"build-drafts", AIUsageArea::draftBuilder, LLMProvider::anthropic},
        };
        int hoursAgo = 2;
        for (const auto& report : reports) {
            store().storeRunUsageReport(usageReport({.runTypeID = report.action,
                                                     .area = report.area,
                                                     .provider = report.provider,
                                                     .endedAt = now - std::chrono::hours(hoursAgo++)}));
        }
    }

    /// A key for every provider, so that the editors offer all four.
    void useEveryProvidersKey()
    {
        useOpenAIKey("sk-menu-order-7c11");
        UserProfile profile = store().profile();
        for (const LLMProvider provider : {LLMProvider::google, LLMProvider::anthropic, LLMProvider::moonshot}) {
            const std::string name(apiKeyDisplayName(provider));
            const auto key = std::find_if(profile.additionalKeys.begin(), profile.additionalKeys.end(),
                                          [&](const UserAPIKey& one) { return one.name == name; });
            if (key != profile.additionalKeys.end()) {
                key->value = "key-menu-order-" + name.substr(0, 3);
            } else {
                profile.additionalKeys.push_back(
                    {.id = Uuid::random(), .name = name, .value = "key-menu-order-" + name.substr(0, 3)});
            }
        }
        store().setProfile(profile);
    }

    /// The business draft with earlier versions, each titled by its age, stored out of their order.
    void giveTheBusinessDraftVersions()
    {
        std::vector<SavedListingDraft> drafts = store().drafts()->savedDrafts();
        for (SavedListingDraft& draft : drafts) {
            if (draft.id != businessDraftID) continue;
            for (const int hoursAgo : {30, 10, 50, 20, 40}) {
                ListingEditorSnapshot snapshot = draft.editorSnapshot;
                snapshot.title = "Saved " + std::to_string(hoursAgo) + " hours ago";
                draft.versionHistory.push_back({.id = Uuid::random(),
                                                .savedAt = now - std::chrono::hours(hoursAgo),
                                                .snapshot = snapshot,
                                                .images = draft.images});
            }
        }
        store().drafts()->setSavedDrafts(std::move(drafts));
        store().drafts()->files().saveSavedDraftsToDisk({});
        store().drafts()->files().flushSavedDraftWrites();
    }

    /// Templates of the Draft Builder preset, pinned and recent, in the store's order, and a last setup.
    void storeTemplates()
    {
        const RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
        std::vector<RunSetupTemplate> templates;
        const auto add = [&](const char* name, bool pinned, int hoursAgo) {
            templates.push_back({.id = Uuid::random(),
                                 .name = name,
                                 .configuration = configuration,
                                 .createdAt = now - std::chrono::hours(100),
                                 .updatedAt = now - std::chrono::hours(hoursAgo),
                                 .isPinned = pinned});
        };
        add("Graded cards", true, 1);
        add("Vintage lamps", true, 2);
        add("Board games", false, 3);
        add("Comic lots", false, 4);
        add("Cameras", false, 5);
        add("Vinyl records", false, 6);
        store().runs()->setRunSetupTemplates(templates);
        store().runs()->rememberLastUsedRunSetup(configuration, std::nullopt);
    }
};

TEST_F(MenuOrderSceneTest, EveryMenuMadeFromAListShowsItsOrderOnFirstOpening)
{
    launch(QSize(1200, 820));
    prepareSeller();
    useEveryProvidersKey();
    ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
    ASSERT_NO_FATAL_FAILURE(giveTheBusinessDraftVersions());
    publishRecords();
    storeReportsOfEveryActionAndProvider();
    storeTemplates();

    // Saved Drafts, its first show, and the editor's menus of the draft it opens.
    click(QStringLiteral("sidebarItem_drafts"));
    view().viewState().updateDraftsState([&](DraftsViewState& state) { state.selectedSavedDraftID = businessDraftID; });
    ASSERT_TRUE(waitForShown(QStringLiteral("savedDraftRestoreButton"), 15s)) << "the saved draft editor shows";
    expectRibbonMenu(QStringLiteral("savedDraftsReadinessMenu"), {"All Readiness", "Ready Only", "Needs Attention"});
    expectRibbonMenu(QStringLiteral("savedDraftsDateMenu"),
                     {"All Time", "Last 7 Days", "Last 30 Days", "Last 90 Days"});
    expectRibbonMenu(QStringLiteral("savedDraftsSortMenu"),
                     {"Newest First", "Oldest First", "Title A-Z", "Ready First"}, QStringLiteral("saved-drafts-sort"));
    {
        QQuickItem* button = waitForShown(QStringLiteral("savedDraftRestoreButton"));
        QObject* menu = button ? testing_support::findMadeObject(button, QStringLiteral("savedDraftRestoreMenu"))
                               : nullptr;
        ASSERT_TRUE(open(button, menu)) << "the Restore Version menu opens";
        // The newest save first, each "<date and time> - <title>".
        QStringList titles;
        for (const QString& text : shownTexts(menu)) titles.append(text.section(QStringLiteral(" - "), 1));
        EXPECT_EQ(titles.join(" | ").toStdString(),
                  "Saved 10 hours ago | Saved 20 hours ago | Saved 30 hours ago | Saved 40 hours ago | "
                  "Saved 50 hours ago");
        screenshot(QStringLiteral("saved-draft-restore-version"));
        close(menu);
    }
    const QStringList everyProvider{"ChatGPT (OpenAI)", "Gemini (Google)", "Claude (Anthropic) — Not recommended",
                                    "Kimi K3 (Moonshot)"};
    close(expectOpenedMenu(QStringLiteral("editorProviderMenuButton"), QStringLiteral("editorProviderMenu"),
                           everyProvider));

    // Published History.
    click(QStringLiteral("sidebarItem_publishedHistory"));
    expectRibbonMenu(QStringLiteral("publishedEnvironmentMenu"), {"All Environments", "Live"});
    expectRibbonMenu(QStringLiteral("publishedDateMenu"), {"All Time", "Last 7 Days", "Last 30 Days", "Last 90 Days"});
    expectRibbonMenu(QStringLiteral("publishedSortMenu"),
                     {"Latest Publish", "Oldest Publish", "Title A-Z", "Environment"},
                     QStringLiteral("published-history-sort"));

    // AI Usage: each filter with its check mark before the chosen title.
    click(QStringLiteral("sidebarItem_runUsage"));
    const struct {
        const char* prefix;
        QStringList texts;
        const char* chosen;
    } filters[] = {
        {"aiUsageDateFilter", {"All", "7 Days", "30 Days", "Custom"}, "All"},
        {"aiUsageAreaFilter",
         {"All Areas", "Draft Builder", "Fast ID", "Saved Drafts", "Live eBay Listings", "Profile"},
         "All Areas"},
        {"aiUsageActionFilter",
         {"All Actions", "—", "Build Drafts", "Change Category", "Fill Blank Specifics", "Identify Items",
          "Test API Key"},
         "All Actions"},
        {"aiUsageProviderFilter", {"All Providers", "—", "OpenAI", "Google", "Anthropic", "Moonshot"}, "All Providers"},
    };
    for (const auto& filter : filters) {
        const QString prefix = QLatin1String(filter.prefix);
        QObject* menu = expectOpenedMenu(prefix + QStringLiteral("Button"), prefix + QStringLiteral("Menu"),
                                         filter.texts);
        ASSERT_TRUE(menu);
        expectCheckMarkBeforeTheChosenTitle(menu, QLatin1String(filter.chosen));
        screenshot(QStringLiteral("ai-usage-%1-menu").arg(prefix.mid(7).chopped(6).toLower()));
        close(menu);
    }

    // The run setup sheet's templates: the last setup, then the pinned, then the recent, in the store's order.
    click(QStringLiteral("sidebarItem_draftBuilder"));
    click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(waitForShown(QStringLiteral("runSetupUseTemplateButton"), 10s));
    QObject* templates = expectOpenedMenu(
        QStringLiteral("runSetupUseTemplateButton"), QStringLiteral("runSetupUseTemplateMenu"),
        {"Resume Last Setup", "—", "Pinned Templates", "Graded cards", "Vintage lamps", "Recent Templates",
         "Board games", "Comic lots", "Cameras", "Vinyl records"});
    screenshot(QStringLiteral("run-setup-templates"), waitForShown(QStringLiteral("runSetupUseTemplateButton")));
    close(templates);
    QPointer<QQuickWindow> sheet = waitForShown(QStringLiteral("runSetupUseTemplateButton"))->window();
    click(waitForShown(QStringLiteral("runSetupCancelButton")));
    ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); })) << "the run setup closes";

    // The run workspace's provider menu, all four providers.
    addPhotosAndGroups(RunSessionConfiguration::generalItemIdentification());
    ASSERT_TRUE(waitForShown(QStringLiteral("runAction_run")));
    QObject* runtime = expectOpenedMenu(QStringLiteral("runAction_providerMenu"), QStringLiteral("runtimeProviderMenu"),
                                        everyProvider);
    screenshot(QStringLiteral("run-workspace-provider"));
    close(runtime);

    // The profile's active provider.
    click(QStringLiteral("sidebarTool_profile"));
    if (!waitForShown(QStringLiteral("activeAIProviderMenu"), 2s)) click(QStringLiteral("aiProvidersSectionHeader"));
    ASSERT_TRUE(waitForShown(QStringLiteral("activeAIProviderMenu"), 10s));
    close(expectOpenedMenu(QStringLiteral("activeAIProviderMenu"), QStringLiteral("selectionMenu"),
                           {"ChatGPT", "Gemini", "Claude — Not recommended", "Kimi"}));
}

} // namespace
} // namespace quendral
