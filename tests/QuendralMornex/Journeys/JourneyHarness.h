#pragma once
// A seller's journey through the whole application: the real application
// object and its main window (Shell/Main.qml) on a scratch data folder, the
// test session's Secret Service, the fixture's clock, and eBay on the
// loopback fake. A journey clicks named items in whichever window shows them,
// types, presses keys, waits on what the screen shows, saves a screenshot of
// each step, and can quit and launch the application again on the same
// folder and keyring.

#include <QImage>
#include <QSize>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RecordingDesktop.h"

class QQuickItem;
class QQuickWindow;
class QWindow;

namespace quendral {
class ContentView;
class QuendralMornexApp;
} // namespace quendral

namespace quendral::test_support {

class JourneyHarness : public DraftPublishStoreFixture {
public:
    /// `journey` numbers the screenshots ("Journey<N>-<step>").
    explicit JourneyHarness(int journey);
    /// Screenshots named "<screenshotPrefix>-<step>".
    explicit JourneyHarness(QString screenshotPrefix);
    ~JourneyHarness() override;

    /// Starts the application and shows its main window at `windowSize`
    /// (an invalid size: the size the window opens at by itself).
    void launch(QSize windowSize = QSize(1400, 900));
    /// Closes the window, then the application object, as quitting does.
    void quit();
    /// Quits and launches again on the same data folder and keyring.
    void relaunch();

    /// The fixture's sign-in, with the profile written as the real sign-in
    /// writes it, so that the next launch opens the seller's workspace.
    void signInAndRemember();
    /// The seller's OpenAI key in the profile, OpenAI the chosen provider.
    void useOpenAIKey(const std::string& key);

    /// The seller's own photo files, as a camera leaves them: small JPEGs and
    /// one HEIC ("photo-1.jpg" ... and "photo-<count + 1>.heic") in a
    /// pictures folder beside the data folder. Made once; the paths in order.
    std::vector<std::filesystem::path> photoFixtures(int jpegCount = 5);
    /// Where the seller saves what the application exports for them (a
    /// results CSV): beside the data folder, never in it. Made on first use.
    std::filesystem::path documentsFolder();
    /// The fixture's saved draft, with real JPEGs for its stored photos.
    SavedListingDraft makeDraftWithRealPhotos();

    /// Stands in for the desktop while the application runs: the pages and
    /// files it opens for the seller (eBay's consent page among them).
    std::shared_ptr<testing_support::RecordingDesktop> desktop = std::make_shared<testing_support::RecordingDesktop>();
    /// How the next launch's main window makes its screens at their first
    /// show: in steps between frames as the application does, or at once.
    testing_support::ViewMaking screenMaking = testing_support::ViewMaking::atOnce;

    QuendralMornexApp& app() { return *app_; }
    ContentView& view();
    testing_support::QuickScene& scene() { return *scene_; }

    /// The named item in any shown window of the application (sheets are windows of their own), or nullptr;
    /// one that shows before one that is hidden.
    static QQuickItem* itemInAnyWindow(const QString& objectName);
    /// As `itemInAnyWindow`, among what is made now: no long editor is
    /// scrolled through its parts, so nothing moves under the seller's pointer
    /// while a click through the X server is on its way.
    static QQuickItem* madeItemInAnyWindow(const QString& objectName);
    /// The named item inside the named item of any window, or nullptr.
    static QQuickItem* itemInside(const QString& ownerName, const QString& objectName);
    /// The named object (an item, or a dialog that is no item) in any shown window, or nullptr.
    static QObject* objectInAnyWindow(const QString& objectName);
    /// How many text items on screen, in every shown window, have a text containing `needle`.
    static int shownTextsContaining(const QString& needle);
    /// Waits until the named item shows in some window; the item, or nullptr.
    /// The bound is reached only when it never shows: a screen's first show
    /// comes over several frames, which beside two busy processes a core took
    /// longer than five seconds.
    QQuickItem* waitForItem(const QString& objectName,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    /// Waits until no operation's overlay dims the main window, as the seller
    /// waits for it to clear before clicking again.
    bool waitUntilWorkspaceUnblocked(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

    /// A left click at the item's centre, in its own window, which it activates.
    void click(QQuickItem* item);
    /// Clicks the named item once it shows; fails the test when it never does.
    void click(const QString& objectName);
    /// Clicks into `item` and types `text`, one key event per character.
    void typeInto(QQuickItem* item, const QString& text);
    /// Types `text` where the cursor stands, in the window that has focus (no click first).
    void typeText(const QString& text);
    /// A key press in the window that has focus.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// Scrolls every list or form around `item` until it shows, as the seller's wheel would.
    void scrollIntoView(QQuickItem* item);
    /// Lets the event loop run for `duration`, as time passes for the seller.
    void pause(std::chrono::milliseconds duration);

    /// Answers the named file dialog (a Qt Quick FileDialog, or a save panel
    /// holding one as its `dialog`) once it has opened, as the seller choosing
    /// `files` in it and pressing its accept button: several files for a
    /// dialog that opens them, one for a dialog that saves one. Fails the test
    /// when the dialog never opens.
    void answerFileDialog(const QString& dialogName, const std::vector<std::filesystem::path>& files);

    /// Saves the window that shows `item` (the main window without one) as "Journey<N>-<step>.png"; a
    /// sheet's picture holds the windows shown over it (an alert, a nested sheet) where they stand. A step
    /// named for a sheet ("...-sheet...") is a picture of a sheet's window: one of the main window fails
    /// the test, and nothing is saved under the name.
    void screenshot(const QString& step, QQuickItem* item = nullptr);
    /// Whether `window` is a sheet: a window of its own over the main window or over another sheet.
    static bool isSheetWindow(const QWindow* window);
    /// What the seller sees of `window`: its picture, and for a sheet every window shown over it.
    static QImage picture(QQuickWindow* window);

    /// After every journey: no key, token or client secret in any file under
    /// the data folder or in any line the application logged while the
    /// journey ran, and nothing written beside the data folder.
    void expectDataFolderClean(const std::vector<std::string>& moreSecrets = {});

private:
    /// Where the seller's own photos lie: beside the data folder, never in it.
    std::filesystem::path picturesFolder() const;

    /// Every line the application logs while the harness lives, for the secret check.
    class LogLines;

    QString screenshotPrefix_;
    std::unique_ptr<LogLines> logLines_;
    std::unique_ptr<QuendralMornexApp> app_;
    std::unique_ptr<testing_support::QuickScene> scene_;
};

} // namespace quendral::test_support
