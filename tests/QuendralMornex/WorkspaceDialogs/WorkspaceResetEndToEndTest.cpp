// A seller's reset in the real main window: the application object on a
// scratch data folder, three photos imported, the reset confirmed by clicking
// its button; the library, the rows and the photo files are gone and the
// window is back on a fresh Draft Builder screen.

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::findObject;
using testing_support::processEventsUntil;

struct WorkspaceResetEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;
    test_support::ScratchFolder picked;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QStringList warnings;
    QQuickWindow* window = nullptr;

    void TearDown() override
    {
        engine.reset();
        app.reset();
    }

    void start()
    {
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        engine = std::make_unique<QQmlApplicationEngine>();
        window = testing_support::loadMainWindow(*engine, *app, warnings);
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    std::vector<fs::path> pickedPhotos()
    {
        std::vector<fs::path> files;
        for (const char* name : {"lamp-1.jpg", "lamp-2.jpg", "lamp-3.jpg"}) {
            files.push_back(picked.path() / name);
            std::ofstream(files.back(), std::ios::binary) << "photo " << name;
        }
        return files;
    }
    static std::size_t filesIn(const fs::path& folder)
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
        return count;
    }
    bool isOpen(const char* name) const
    {
        QObject* dialog = findObject(window, QString::fromLatin1(name));
        return dialog && dialog->property("opened").toBool();
    }
};

TEST_F(WorkspaceResetEndToEndTest, ImportedPhotosAreGoneAfterAConfirmedReset)
{
    start();
    AppStore& appStore = *app->store();
    ContentView& view = *app->contentView();
    const fs::path photoFolder = appStore.backings().imageFolder;

    appStore.photoLibrary()->importImages(pickedPhotos());
    ASSERT_EQ(appStore.photoLibrary()->availableImages().size(), 3u);
    ASSERT_EQ(filesIn(photoFolder), 3u);
    view.viewState().updateShellState([](ShellViewState& state) { state.hasCompletedWorkflowSetup = true; });

    view.viewState().updateShellState([](ShellViewState& state) { state.showingResetConfirmation = true; });
    ASSERT_TRUE(processEventsUntil([&] { return isOpen("resetConfirmation"); }));
    auto* resetButton = qobject_cast<QQuickItem*>(findObject(window, QStringLiteral("resetConfirmationButton0")));
    ASSERT_TRUE(resetButton);
    EXPECT_EQ(resetButton->property("text").toString(), "Reset Workspace");
    ASSERT_TRUE(processEventsUntil([&] { return resetButton->isVisible() && resetButton->opacity() == 1.0; }));
    testing_support::processEventsFor(std::chrono::milliseconds(300));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      resetButton->mapToScene(QPointF(resetButton->width() / 2, resetButton->height() / 2)).toPoint());

    ASSERT_TRUE(processEventsUntil([&] { return appStore.photoLibrary()->availableImages().empty(); }));
    EXPECT_TRUE(appStore.photoLibrary()->rows().empty());
    EXPECT_EQ(filesIn(photoFolder), 0u);
    EXPECT_FALSE(appStore.lastErrorMessage());
    // The window is fresh: the Draft Builder's set-up landing shows again.
    EXPECT_EQ(view.viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_FALSE(view.viewState().shellState().hasCompletedWorkflowSetup);
    EXPECT_FALSE(view.viewState().shellState().showingResetConfirmation);
    EXPECT_TRUE(processEventsUntil([&] { return !isOpen("resetConfirmation"); }));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
} // namespace quendral
