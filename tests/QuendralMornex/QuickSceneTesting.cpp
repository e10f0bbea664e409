#include "QuendralMornex/QuickSceneTesting.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <cstdlib>

#include <gtest/gtest.h>

#ifndef QUENDRAL_TEST_SCREENSHOT_DIR
#error "QUENDRAL_TEST_SCREENSHOT_DIR must name the build folder's screenshot folder"
#endif

namespace quendral::testing_support {

std::filesystem::path screenshotFolder() { return std::filesystem::path(QUENDRAL_TEST_SCREENSHOT_DIR); }

std::unique_ptr<QuickScene> QuickScene::load(const QString& file, const Options& options)
{
    std::unique_ptr<QuickScene> scene(new QuickScene());
    scene->view_ = std::make_unique<LoadedView>(file, options.initialProperties, options.making);
    scene->prepareWindow(options);
    return scene;
}

std::unique_ptr<QuickScene> QuickScene::fromSource(const QByteArray& qml, const Options& options)
{
    std::unique_ptr<QuickScene> scene(new QuickScene());
    scene->view_ = LoadedView::fromSource(qml, options.initialProperties, options.making);
    scene->prepareWindow(options);
    return scene;
}

void QuickScene::prepareWindow(const Options& options)
{
    window_ = view_->window();
    // A view whose root is a window of its own (a sheet) is shown as it is.
    if (!window_) window_ = qobject_cast<QQuickWindow*>(view_->root());
    if (!window_) {
        ADD_FAILURE() << "the scene has no window: its root is neither an item nor a window";
        return;
    }
    if (options.windowSize.isValid()) window_->resize(options.windowSize);
    if (auto* item = qobject_cast<QQuickItem*>(view_->root()); item && options.windowSize.isValid()) {
        if (item->implicitWidth() <= 0) item->setWidth(options.windowSize.width());
        if (item->implicitHeight() <= 0) item->setHeight(options.windowSize.height());
    }
    window_->show();
    window_->requestActivate();
    // Key events reach only the focus item of the active window.
    if (!QTest::qWaitForWindowActive(window_, 3000)) ADD_FAILURE() << "the scene's window did not become active";
    settle();
}

QuickScene::~QuickScene()
{
    if (!view_) return;
    settle(std::chrono::milliseconds(10));
    const QStringList reported = view_->problems();
    EXPECT_TRUE(reported.isEmpty()) << "the scene reported QML problems:\n" << reported.join('\n').toStdString();
}

QObject* QuickScene::root() const { return view_->root(); }
QQuickWindow* QuickScene::window() const { return window_; }
QQmlEngine& QuickScene::engine() { return view_->engine(); }
QStringList QuickScene::problems() const { return view_->problems(); }

QObject* QuickScene::find(const QString& objectName) const
{
    if (QObject* found = view_->find(objectName)) return found;
    return window_ ? findObject(window_->contentItem(), objectName) : nullptr;
}

QQuickItem* QuickScene::item(const QString& objectName) const
{
    auto* found = qobject_cast<QQuickItem*>(find(objectName));
    if (!found) ADD_FAILURE() << "no item named " << objectName.toStdString() << " in the scene";
    return found;
}

void QuickScene::click(const QString& objectName)
{
    if (QQuickItem* target = item(objectName)) click(target);
}

void QuickScene::click(QQuickItem* target) { clickAt(target, QPointF(target->width() / 2, target->height() / 2)); }

void QuickScene::clickAt(QQuickItem* target, QPointF offset) { clickAtWindow(target->mapToScene(offset)); }

void QuickScene::clickAtWindow(QPointF position)
{
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, position.toPoint());
    settle();
}

void QuickScene::typeText(const QString& text)
{
    // One event per user-perceived character, so that an emoji or a letter with
    // its combining mark arrives whole, as a keyboard or an input method gives it.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (graphemes.toNextBoundary() != -1) {
        const qsizetype end = graphemes.position();
        const QString character = text.mid(start, end - start);
        QTest::sendKeyEvent(QTest::Press, window_, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window_, Qt::Key_unknown, character, Qt::NoModifier);
        start = end;
    }
    settle();
}

void QuickScene::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window_, key, modifiers);
    settle();
}

void QuickScene::paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    pressKey(Qt::Key_V, Qt::ControlModifier);
}

void QuickScene::wheel(QQuickItem* item, int notches)
{
    const QPointF position = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // One event per notch, as a wheel with clicks delivers them.
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        QWheelEvent event(position, window_->mapToGlobal(position), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // A Flickable measures the wheel's speed between the events' times.
        static QElapsedTimer clock;
        if (!clock.isValid()) clock.start();
        event.setTimestamp(static_cast<quint64>(clock.elapsed()) + 1000);
        QGuiApplication::sendEvent(window_, &event);
        settle(std::chrono::milliseconds(16));
    }
    settle();
}

void QuickScene::focus(const QString& objectName)
{
    if (QQuickItem* target = item(objectName)) target->forceActiveFocus(Qt::TabFocusReason);
    settle();
}

bool QuickScene::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    return processEventsUntil(done, timeout);
}

bool QuickScene::waitForProperty(QObject* object, const char* property, const QVariant& expected,
                                 std::chrono::milliseconds timeout)
{
    // The wait can unmake the object (a rebuilt list's row): then the property never comes.
    const QPointer<QObject> watched = object;
    if (!watched) return false;
    return processEventsUntil([&] { return watched && watched->property(property) == expected; }, timeout);
}

void QuickScene::settle(std::chrono::milliseconds duration) { processEventsFor(duration); }

std::filesystem::path QuickScene::saveScreenshot(const QString& name)
{
    settle(std::chrono::milliseconds(50));
    const QImage image = window_ ? window_->grabWindow() : QImage();
    if (image.isNull()) {
        ADD_FAILURE() << "the window could not be grabbed for " << name.toStdString();
        return {};
    }
    std::error_code ignored;
    std::filesystem::create_directories(screenshotFolder(), ignored);
    const std::filesystem::path file = screenshotFolder() / (name.toStdString() + ".png");
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        ADD_FAILURE() << "the screenshot could not be saved to " << file.string();
    }
    return file;
}

} // namespace quendral::testing_support
