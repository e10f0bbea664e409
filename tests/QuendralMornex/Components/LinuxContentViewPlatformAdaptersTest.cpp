#include "QuendralMornex/Components/LinuxContentViewPlatformAdapters.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicImagePayloadPreparer.h"
#include "support/HostilePhotos.h"
#include "support/HostilePngs.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::processEventsUntil;

/// A decoder that counts its calls, remembers the sizes it was asked for and
/// can be held back until a test lets it go.
struct CountingDecoder {
    std::atomic<int> calls{0};
    std::atomic<bool> released{true};
    std::mutex mutex;
    std::vector<int> sizes;
    std::vector<std::thread::id> threads;

    ThumbnailCache::Decoder decoder()
    {
        return [this](const fs::path& file, int size) -> std::optional<QImage> {
            while (!released) std::this_thread::sleep_for(1ms);
            ++calls;
            {
                std::lock_guard guard(mutex);
                sizes.push_back(size);
                threads.push_back(std::this_thread::get_id());
            }
            if (file.filename() == "missing.jpg") return std::nullopt;
            QImage image(size, size / 2, QImage::Format_RGBA8888_Premultiplied);
            image.fill(Qt::red);
            return image;
        };
    }
};

TEST(ThumbnailCache, KeysSizesAndCosts)
{
    EXPECT_EQ(ThumbnailCache::cacheKey("/p/a b.jpg", 40), "/p/a b.jpg#40");
    EXPECT_EQ(ThumbnailCache::cacheKey("/p/a.jpg", 239.5), "/p/a.jpg#240");
    EXPECT_EQ(ThumbnailCache::cacheKey("/p/a.jpg", 240.2), "/p/a.jpg#241");
    EXPECT_EQ(ThumbnailCache::decodeSize(40), 96);
    EXPECT_EQ(ThumbnailCache::decodeSize(239.5), 240);
    EXPECT_EQ(ThumbnailCache::decodeSize(240.2), 241);
    EXPECT_EQ(ThumbnailCache::estimatedMemoryCost(QImage(10, 20, QImage::Format_RGBA8888)), 800u);
    EXPECT_EQ(ThumbnailCache::estimatedMemoryCost(QImage()), 1u);
}

TEST(ThumbnailCache, OneDecodeServesEveryWaitingRequestOffTheUiThread)
{
    CountingDecoder counting;
    counting.released = false;
    ThumbnailCache cache(counting.decoder());
    std::vector<std::string> answers;
    cache.requestThumbnail("/photos/a.jpg", 120,
                           [&](ThumbnailCache::Image image) { answers.push_back(image ? "first" : "first:none"); });
    cache.requestThumbnail("/photos/a.jpg", 119.2,
                           [&](ThumbnailCache::Image image) { answers.push_back(image ? "second" : "second:none"); });
    EXPECT_TRUE(answers.empty()) << "a decode answers later, never within the call";
    counting.released = true;
    ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(counting.calls, 1);
    EXPECT_NE(counting.threads.at(0), std::this_thread::get_id());
    EXPECT_EQ(cache.decodeCounts().onUiThread, 0u);
    EXPECT_EQ(cache.decodeCounts().onWorkers, 1u);

    // A hit answers at once, before the call returns, and decodes nothing.
    bool answered = false;
    cache.requestThumbnail("/photos/a.jpg", 120, [&](ThumbnailCache::Image image) { answered = image != nullptr; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(counting.calls, 1);
    EXPECT_EQ(cache.decodeCounts().onWorkers, 1u);
}

TEST(ThumbnailCache, SizesMakeSeparateEntriesAndFailuresAreNotKept)
{
    CountingDecoder counting;
    ThumbnailCache cache(counting.decoder());
    int answers = 0;
    int missing = 0;
    const auto count = [&](ThumbnailCache::Image image) {
        ++answers;
        if (!image) ++missing;
    };
    cache.requestThumbnail("/photos/a.jpg", 40, count);
    cache.requestThumbnail("/photos/a.jpg", 80, count);
    cache.requestThumbnail("/photos/missing.jpg", 80, count);
    ASSERT_TRUE(processEventsUntil([&] { return answers == 3; }));
    EXPECT_EQ(counting.calls, 3);
    std::sort(counting.sizes.begin(), counting.sizes.end());
    EXPECT_EQ(counting.sizes, (std::vector<int>{96, 96, 96}));
    EXPECT_TRUE(cache.cachedImage("/photos/a.jpg#40"));
    EXPECT_TRUE(cache.cachedImage("/photos/a.jpg#80"));
    EXPECT_FALSE(cache.cachedImage("/photos/missing.jpg#80"));
    EXPECT_EQ(missing, 1);

    // The failed file is decoded again on the next request.
    cache.requestThumbnail("/photos/missing.jpg", 80, count);
    ASSERT_TRUE(processEventsUntil([&] { return answers == 4; }));
    EXPECT_EQ(counting.calls, 4);
}

TEST(ThumbnailCache, AFileItsCheckRefusesIsAnsweredAtOnceWithoutADecode)
{
    CountingDecoder counting;
    ThumbnailCache cache(counting.decoder(), ThumbnailCache::Limits(),
                         [](const fs::path& file) { return file != "/photos/gone.jpg"; });
    std::vector<std::string> answers;
    const auto answer = [&](const char* name) {
        return [&answers, name](ThumbnailCache::Image image) { answers.push_back(image ? name : "none"); };
    };
    cache.requestThumbnail("/photos/gone.jpg", 120, answer("gone"));
    EXPECT_EQ(answers, std::vector<std::string>{"none"}) << "answered within the call";
    EXPECT_EQ(counting.calls, 0);
    cache.requestThumbnail("/photos/a.jpg", 120, answer("a"));
    ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.back(), "a");
    EXPECT_EQ(counting.calls, 1);
}

TEST(ThumbnailCache, StaysWithinItsLimits)
{
    CountingDecoder counting;
    // 96 x 48 pixels cost 18,432 each.
    ThumbnailCache byCount(counting.decoder(), {3, 1u << 30});
    ThumbnailCache byCost(counting.decoder(), {600, 18432 * 2});
    int answers = 0;
    for (int i = 0; i < 5; ++i) {
        const fs::path file = "/photos/" + std::to_string(i) + ".jpg";
        byCount.requestThumbnail(file, 96, [&](ThumbnailCache::Image) { ++answers; });
        byCost.requestThumbnail(file, 96, [&](ThumbnailCache::Image) { ++answers; });
        ASSERT_TRUE(processEventsUntil([&] { return answers == 2 * (i + 1); }));
    }
    EXPECT_EQ(byCount.entryCount(), 3u);
    EXPECT_TRUE(byCount.cachedImage("/photos/4.jpg#96"));
    EXPECT_FALSE(byCount.cachedImage("/photos/0.jpg#96"));
    EXPECT_EQ(byCost.entryCount(), 2u);
    EXPECT_LE(byCost.totalCost(), 18432u * 2);
}

TEST(MakeThumbnail, UprightDownScaledCopies)
{
    QTemporaryDir folder;
    const fs::path plain = folder.filePath(QStringLiteral("plain.jpg")).toStdString();
    const fs::path turned = folder.filePath(QStringLiteral("turned.jpg")).toStdString();
    files::writeAtomically(plain, testing_support::markedJpeg(400, 200));
    files::writeAtomically(turned, testing_support::markedJpeg(400, 200, 6));

    const auto small = makeThumbnail(plain, 100);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(100, 50));
    // Orientation 6 stands the photo upright: the marked corner moves to the top right.
    const auto upright = makeThumbnail(turned, 100);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size(), QSize(50, 100));
    EXPECT_GT(upright->pixelColor(40, 10).red(), 200);
    EXPECT_LT(upright->pixelColor(10, 10).red(), 60);

    const fs::path text = folder.filePath(QStringLiteral("note.jpg")).toStdString();
    files::writeAtomically(text, std::string_view("not an image"));
    EXPECT_FALSE(makeThumbnail(text, 100));
    EXPECT_FALSE(makeThumbnail(folder.filePath(QStringLiteral("missing.jpg")).toStdString(), 100));
}

/// A BMP of two pixels, its headers from `infoSize` bytes of information
/// (40 or the fifth version's 124) and the pixels given.
Bytes twoPixelBmp(std::uint32_t infoSize, std::uint16_t bits, std::uint32_t compression, const Bytes& palette,
                  const Bytes& pixels)
{
    Bytes bmp = {'B', 'M'};
    const auto put16 = [&bmp](std::uint32_t value) {
        for (int shift = 0; shift < 16; shift += 8) bmp.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    const auto put32 = [&bmp](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bmp.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    const std::uint32_t pixelsAt = 14 + infoSize + static_cast<std::uint32_t>(palette.size());
    put32(pixelsAt + static_cast<std::uint32_t>(pixels.size()));
    put32(0);
    put32(pixelsAt);
    put32(infoSize);
    put32(2);
    put32(1);
    put16(1);
    put16(bits);
    put32(compression);
    put32(static_cast<std::uint32_t>(pixels.size()));
    put32(2835);
    put32(2835);
    put32(static_cast<std::uint32_t>(palette.size() / 4));
    put32(0);
    bmp.resize(14 + infoSize, 0); // the fifth version's masks, colour space and profile: all empty
    bmp.insert(bmp.end(), palette.begin(), palette.end());
    bmp.insert(bmp.end(), pixels.begin(), pixels.end());
    return bmp;
}

// One reader decides a photo: what it refuses, another reader never shows
// in the photo library, and a run refuses it with the same sentence.
TEST(MakeThumbnail, APhotoItsReaderRefusesIsRefusedByARunToo)
{
    QTemporaryDir folder;
    const Bytes png = images::encodePng(RgbaImage{300, 200, Bytes(300 * 200 * 4, 0xC0)});
    const struct {
        const char* name;
        Bytes bytes;
    } refused[] = {
        // Two pixels of colour 1 in run-length code, then the bitmap's end.
        {"run-length.bmp", twoPixelBmp(40, 8, 1, {0, 0, 255, 0, 255, 0, 0, 0}, {2, 1, 0, 1})},
        {"empty-masks.bmp", twoPixelBmp(124, 32, 3, {}, Bytes(8, 0x7F))},
        {"cut-short.png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
        {"claims-40000x40000.png", test::pngWithOneRow(40000, 40000)},
    };
    for (const auto& photo : refused) {
        SCOPED_TRACE(photo.name);
        const fs::path file = folder.filePath(QString::fromUtf8(photo.name)).toStdString();
        files::writeAtomically(file, photo.bytes);
        EXPECT_FALSE(makeThumbnail(file, 240)) << "the library shows the warning";
        try {
            VisionInputImagePreparer::prepareForOpenAI(Url::fromFilePath(file));
            ADD_FAILURE() << "a run sent it on";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Unable to read image data: ") + photo.name);
        }
    }
    const fs::path whole = folder.filePath(QStringLiteral("whole.png")).toStdString();
    files::writeAtomically(whole, png);
    EXPECT_TRUE(makeThumbnail(whole, 240));
    EXPECT_EQ(VisionInputImagePreparer::prepareForOpenAI(Url::fromFilePath(whole)).data, png);
}

// A PNG gets one verdict on every road a seller's photo takes (the photo
// library's thumbnail, the import grid, a run's preparation for OpenAI and
// for Anthropic), however many times and on however many threads it is
// read: a stream that never ends or an image data chunk whose checksum is
// not its own is refused, noise that zlib stores rather than compresses is
// read.
TEST(MakeThumbnail, APngGetsOneVerdictOnEveryRoadAtEveryTiming)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        Bytes bytes;
        bool readable;
    } cases[] = {
        {"no-stream-end.png", test::pngWithoutStreamEnd(1000, 700), false},
        {"damaged-image-data-chunk.png", test::pngWithDamagedImageDataChunk(600, 400), false},
        {"noise-level-1.png", test::noisePng(2000, 1500, 1), true},
        {"noise-level-6.png", test::noisePng(2000, 1500, 6), true},
        {"noise-level-9.png", test::noisePng(2000, 1500, 9), true},
    };
    for (const auto& photo : cases) {
        SCOPED_TRACE(photo.name);
        const fs::path file = folder.filePath(QString::fromUtf8(photo.name)).toStdString();
        files::writeAtomically(file, photo.bytes);
        const Url url = Url::fromFilePath(file);
        const std::vector<std::function<bool()>> roads = {
            [&] { return makeThumbnail(file, 240).has_value(); },
            [&] { return makeThumbnail(file, 280).has_value(); },
            [&] { return !VisionInputImagePreparer::prepareForOpenAI(url).data.empty(); },
            [&] { return !AnthropicImagePayloadPreparer::prepare({url}).empty(); },
        };
        std::atomic<int> reads{0};
        std::atomic<int> refusals{0};
        parallel::mapInOrder(std::vector<int>(12), 6, [&](int) {
            for (const auto& road : roads) {
                try {
                    ++(road() ? reads : refusals);
                } catch (const OpenAIItemIdentifierError& error) {
                    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidImageData);
                    ++refusals;
                }
            }
            return 0;
        });
        EXPECT_EQ(reads.load(), photo.readable ? 48 : 0);
        EXPECT_EQ(refusals.load(), photo.readable ? 0 : 48);
    }
}

struct ImageThumbnailViewTest : ::testing::Test {
    QTemporaryDir folder;
    QUrl write(const QString& name, int width, int height)
    {
        const fs::path path = folder.filePath(name).toStdString();
        files::writeAtomically(path, testing_support::markedJpeg(width, height));
        return QUrl::fromLocalFile(folder.filePath(name));
    }
};

TEST_F(ImageThumbnailViewTest, LoadsFailsAndFollowsItsFile)
{
    const QUrl first = write(QStringLiteral("first.jpg"), 300, 200);
    const QUrl second = write(QStringLiteral("second.jpg"), 200, 300);
    testing_support::LoadedView view(QStringLiteral("Components/ImageThumbnail.qml"),
                                     {{QStringLiteral("imageURL"), first}, {QStringLiteral("maxPixelSize"), 120.0}});
    ASSERT_TRUE(view.root());
    auto* item = qobject_cast<LinuxImageThumbnail*>(view.find(QStringLiteral("platformThumbnail")));
    ASSERT_TRUE(item);
    ASSERT_TRUE(processEventsUntil([&] { return item->loadState() == LinuxImageThumbnail::Loaded; }));
    EXPECT_EQ(item->loadedImage()->size(), QSize(120, 80));
    EXPECT_EQ(item->opacity(), 1);

    // Rounded corners are wiped by the thumbnail itself; the middle keeps the photo.
    view.root()->setProperty("width", 120.0);
    view.root()->setProperty("height", 80.0);
    const auto painted = [&](qreal radius) {
        view.root()->setProperty("cornerRadius", radius);
        QImage canvas(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        item->paint(&painter);
        return canvas;
    };
    EXPECT_EQ(qAlpha(painted(0).pixel(0, 0)), 255);
    const QImage rounded = painted(12);
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(119, 79)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(60, 40)), 255);

    // In a square frame: filled, the photo reaches the rounded edge all round;
    // fitted, the bands above and below it stay empty and its own corners square.
    view.root()->setProperty("height", 120.0);
    view.root()->setProperty("contentMode", int(LinuxImageThumbnail::Fill));
    const QImage filled = painted(12);
    EXPECT_EQ(qAlpha(filled.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(filled.pixel(60, 1)), 255);
    EXPECT_EQ(qAlpha(filled.pixel(1, 60)), 255);
    view.root()->setProperty("contentMode", int(LinuxImageThumbnail::Fit));
    const QImage fitted = painted(12);
    EXPECT_EQ(qAlpha(fitted.pixel(60, 5)), 0);
    EXPECT_EQ(qAlpha(fitted.pixel(60, 114)), 0);
    EXPECT_EQ(qAlpha(fitted.pixel(1, 21)), 255);
    EXPECT_EQ(qAlpha(fitted.pixel(60, 60)), 255);
    view.root()->setProperty("height", 80.0);

    // Turning or changing the content mode redraws what is held, without a decode.
    view.root()->setProperty("rotationDegrees", 90.0);
    view.root()->setProperty("contentMode", int(LinuxImageThumbnail::Fill));
    EXPECT_EQ(item->loadState(), LinuxImageThumbnail::Loaded);

    // A new file: loading under a spinner, then that file's thumbnail.
    view.root()->setProperty("imageURL", second);
    EXPECT_EQ(item->loadState(), LinuxImageThumbnail::Loading);
    // With nothing to paint it is left out of the frame, and still loads.
    EXPECT_EQ(item->opacity(), 0);
    // The spinner of the first load lingers, hidden by its loader, until its
    // deferred deletion runs, so the one shown is looked for among them all.
    const auto spinnerShown = [&] {
        for (const QObject* spinner : view.root()->findChildren<QObject*>(QStringLiteral("loadingIndicator"))) {
            if (spinner->property("visible").toBool()) return true;
        }
        return false;
    };
    EXPECT_TRUE(spinnerShown());
    ASSERT_TRUE(processEventsUntil([&] { return item->loadState() == LinuxImageThumbnail::Loaded; }));
    EXPECT_EQ(item->loadedImage()->size(), QSize(80, 120));

    // Back to a file the cache holds: its photo takes the place of the other
    // at once, with no loading state told and no spinner made in between.
    QSignalSpy loadStates(item, &LinuxImageThumbnail::loadStateChanged);
    const int spinners = static_cast<int>(
        view.root()->findChildren<QObject*>(QStringLiteral("loadingIndicator")).size());
    view.root()->setProperty("imageURL", first);
    EXPECT_EQ(item->loadState(), LinuxImageThumbnail::Loaded);
    EXPECT_EQ(item->loadedImage()->size(), QSize(120, 80));
    EXPECT_EQ(loadStates.count(), 0);
    EXPECT_EQ(view.root()->findChildren<QObject*>(QStringLiteral("loadingIndicator")).size(), spinners);

    // A missing file: the warning symbol at once, with no loading state told
    // and no spinner made for it, and the spinner is gone.
    loadStates.clear();
    view.root()->setProperty("imageURL", QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.jpg"))));
    EXPECT_EQ(item->loadState(), LinuxImageThumbnail::Failed);
    EXPECT_EQ(loadStates.count(), 1);
    EXPECT_EQ(view.root()->findChildren<QObject*>(QStringLiteral("loadingIndicator")).size(), spinners);
    ASSERT_TRUE(processEventsUntil([&] { return item->loadState() == LinuxImageThumbnail::Failed; }));
    ASSERT_TRUE(view.find(QStringLiteral("failureSymbol")));
    EXPECT_TRUE(view.find(QStringLiteral("failureSymbol"))->property("visible").toBool());
    EXPECT_EQ(item->opacity(), 0);
    const QObject* spinner = view.find(QStringLiteral("loadingIndicator"));
    EXPECT_TRUE(!spinner || !spinner->property("visible").toBool());
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
}

TEST_F(ImageThumbnailViewTest, AnotherMissingFileDrawsNoFrameAndAPhotoAfterItIsDrawn)
{
    // As a draft whose photos are gone shows another such draft: its warning
    // stays as it was, so the window has nothing to draw again.
    auto scene = testing_support::QuickScene::load(
        QStringLiteral("Components/ImageThumbnail.qml"),
        {.initialProperties = {{QStringLiteral("imageURL"), QUrl::fromLocalFile(folder.filePath("gone.jpg"))},
                               {QStringLiteral("maxPixelSize"), 120.0}},
         .windowSize = QSize(120, 80)});
    auto* item = qobject_cast<LinuxImageThumbnail*>(scene->item(QStringLiteral("platformThumbnail")));
    ASSERT_TRUE(item);
    ASSERT_TRUE(scene->waitUntil([&] { return item->loadState() == LinuxImageThumbnail::Failed; }));
    scene->settle(std::chrono::milliseconds(200));
    QSignalSpy frames(scene->window(), &QQuickWindow::frameSwapped);
    scene->root()->setProperty("imageURL", QUrl::fromLocalFile(folder.filePath("also-gone.jpg")));
    scene->settle(std::chrono::milliseconds(200));
    EXPECT_EQ(item->loadState(), LinuxImageThumbnail::Failed);
    EXPECT_EQ(frames.count(), 0);

    // A photo that loads after it is drawn.
    const QImage warning = scene->window()->grabWindow();
    scene->root()->setProperty("imageURL", write(QStringLiteral("found.jpg"), 300, 200));
    ASSERT_TRUE(scene->waitUntil([&] { return item->loadState() == LinuxImageThumbnail::Loaded; }));
    ASSERT_TRUE(scene->waitUntil([&] { return frames.count() > 0; }));
    EXPECT_NE(scene->window()->grabWindow(), warning);
}

TEST(ImageThumbnailDrawing, ATurnedPhotoFitsOrCoversItsFrame)
{
    using Mode = LinuxImageThumbnail::ContentMode;
    const struct {
        QSizeF frame;
        QSizeF image;
        qreal degrees;
        Mode mode;
        QRectF bounds;
    } cases[] = {
        // Upright: fitted by the tighter side, filled by the looser one.
        {{120, 120}, {120, 80}, 0, Mode::Fit, {0, 20, 120, 80}},
        {{120, 120}, {120, 80}, 0, Mode::Fill, {-30, 0, 180, 120}},
        // A quarter turn of a landscape photo stands it upright: fitted into a
        // landscape frame it is as high as the frame, not cut at top and bottom.
        {{120, 80}, {120, 80}, 90, Mode::Fit, {120.0 / 2 - 80.0 / 3, 0, 160.0 / 3, 80}},
        {{120, 80}, {120, 80}, 270, Mode::Fit, {120.0 / 2 - 80.0 / 3, 0, 160.0 / 3, 80}},
        {{120, 80}, {120, 80}, -90, Mode::Fit, {120.0 / 2 - 80.0 / 3, 0, 160.0 / 3, 80}},
        // Filled, it covers the frame with no blank strips at the sides.
        {{120, 80}, {120, 80}, 90, Mode::Fill, {0, -50, 120, 180}},
        {{80, 80}, {120, 80}, 90, Mode::Fill, {-0, -20, 80, 120}},
        // Half a turn changes nothing of the bounds.
        {{120, 80}, {300, 200}, 180, Mode::Fit, {0, 0, 120, 80}},
        {{430, 272}, {4000, 3000}, 90, Mode::Fit, {215 - 102, 0, 204, 272}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width() << "x" << c.frame.height() << " at " << c.degrees
                                        << (c.mode == Mode::Fill ? " fill" : " fit"));
        const QRectF bounds = LinuxImageThumbnail::drawnBounds(c.frame, c.image, c.degrees, c.mode);
        EXPECT_NEAR(bounds.x(), c.bounds.x(), 1e-6);
        EXPECT_NEAR(bounds.y(), c.bounds.y(), 1e-6);
        EXPECT_NEAR(bounds.width(), c.bounds.width(), 1e-6);
        EXPECT_NEAR(bounds.height(), c.bounds.height(), 1e-6);
        const QRectF frame(QPointF(0, 0), c.frame);
        if (c.mode == Mode::Fit) {
            EXPECT_TRUE(frame.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(bounds)) << "the whole photo shows";
        } else {
            EXPECT_TRUE(bounds.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(frame)) << "the frame is covered";
        }
    }
    EXPECT_TRUE(LinuxImageThumbnail::drawnImageSize({0, 80}, {120, 80}, 90, Mode::Fit).isEmpty());
}

TEST_F(ImageThumbnailViewTest, AQuarterTurnedPhotoIsPaintedWholeOrWithoutBlankStrips)
{
    const QUrl photo = write(QStringLiteral("landscape.jpg"), 300, 200);
    testing_support::LoadedView view(QStringLiteral("Components/ImageThumbnail.qml"),
                                     {{QStringLiteral("imageURL"), photo},
                                      {QStringLiteral("maxPixelSize"), 120.0},
                                      {QStringLiteral("rotationDegrees"), 90.0},
                                      {QStringLiteral("width"), 120.0},
                                      {QStringLiteral("height"), 80.0}});
    auto* item = qobject_cast<LinuxImageThumbnail*>(view.find(QStringLiteral("platformThumbnail")));
    ASSERT_TRUE(item);
    ASSERT_TRUE(processEventsUntil([&] { return item->loadState() == LinuxImageThumbnail::Loaded; }));
    const auto painted = [&](LinuxImageThumbnail::ContentMode mode) {
        view.root()->setProperty("contentMode", int(mode));
        QImage canvas(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        item->paint(&painter);
        return canvas;
    };
    // Fitted: the turned photo stands 80 high and about 53 wide in the middle,
    // its top and bottom rows inside the frame, bands either side empty.
    const QImage fitted = painted(LinuxImageThumbnail::Fit);
    EXPECT_EQ(qAlpha(fitted.pixel(60, 0)), 255);
    EXPECT_EQ(qAlpha(fitted.pixel(60, 79)), 255);
    EXPECT_EQ(qAlpha(fitted.pixel(25, 40)), 0);
    EXPECT_EQ(qAlpha(fitted.pixel(94, 40)), 0);
    // The photo's top-left (red) quadrant turns to the top-right, and all of it shows.
    EXPECT_GT(qRed(fitted.pixel(80, 4)), 200);
    EXPECT_GT(qBlue(fitted.pixel(40, 76)), 200);
    // Filled: no blank strip at either side.
    const QImage filled = painted(LinuxImageThumbnail::Fill);
    for (const QPoint point : {QPoint(0, 40), QPoint(119, 40), QPoint(0, 0), QPoint(119, 79)})
        EXPECT_EQ(qAlpha(filled.pixel(point)), 255) << point.x() << "," << point.y();
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
}

TEST_F(ImageThumbnailViewTest, LateAnswersAreIgnored)
{
    CountingDecoder counting;
    counting.released = false;
    ThumbnailCache cache(counting.decoder());

    testing_support::LoadedView view(QStringLiteral("Components/ImageThumbnail.qml"));
    auto* item = qobject_cast<LinuxImageThumbnail*>(view.find(QStringLiteral("platformThumbnail")));
    ASSERT_TRUE(item);
    item->setCache(&cache);
    item->setMaxPixelSize(200);
    item->setImageURL(QUrl::fromLocalFile(QStringLiteral("/photos/one.jpg")));
    item->setImageURL(QUrl::fromLocalFile(QStringLiteral("/photos/two.jpg")));
    counting.released = true;
    ASSERT_TRUE(processEventsUntil([&] { return item->loadState() == LinuxImageThumbnail::Loaded; }));
    cache.waitForDecodes();
    testing_support::processEventsFor(50ms);
    EXPECT_EQ(item->loadedImage(), cache.cachedImage("/photos/two.jpg#200"));

    // Hidden before its answer arrives: the answer is dropped but still cached;
    // shown again, the cached thumbnail appears at once.
    counting.released = false;
    item->setImageURL(QUrl::fromLocalFile(QStringLiteral("/photos/three.jpg")));
    item->setVisible(false);
    counting.released = true;
    cache.waitForDecodes();
    testing_support::processEventsFor(50ms);
    EXPECT_EQ(item->loadState(), LinuxImageThumbnail::Loading);
    EXPECT_TRUE(cache.cachedImage("/photos/three.jpg#200"));
    item->setVisible(true);
    EXPECT_EQ(item->loadState(), LinuxImageThumbnail::Loaded);

    // Every file the item asked for on the UI thread was decoded on a worker.
    EXPECT_EQ(cache.decodeCounts().onUiThread, 0u);
    EXPECT_EQ(cache.decodeCounts().onWorkers, static_cast<std::size_t>(counting.calls.load()));
    EXPECT_GE(counting.calls, 3);
    for (const std::thread::id thread : counting.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

struct SavePanelTest : ::testing::Test {
    QTemporaryDir folder;
    fs::path path(const char* name) const { return fs::path(folder.path().toStdString()) / name; }
};

TEST_F(SavePanelTest, CopiesReplacingAnExistingFile)
{
    files::writeAtomically(path("results.csv"), std::string_view("new results"));
    files::writeAtomically(path("chosen.csv"), std::string_view("old results"));
    LinuxFileSavePanel::exportCopy(path("results.csv"), path("chosen.csv"));
    EXPECT_EQ(files::readTextFile(path("chosen.csv")), "new results");
    EXPECT_EQ(files::readTextFile(path("results.csv")), "new results");
}

TEST_F(SavePanelTest, AFailedCopyKeepsTheExistingFile)
{
    files::writeAtomically(path("chosen.csv"), std::string_view("old results"));
    // A missing source, and a source that fails half way (a folder cannot be read as a file).
    EXPECT_THROW(LinuxFileSavePanel::exportCopy(path("missing.csv"), path("chosen.csv")), FileError);
    fs::create_directory(path("folder"));
    EXPECT_THROW(LinuxFileSavePanel::exportCopy(path("folder"), path("chosen.csv")), FileError);
    EXPECT_EQ(files::readTextFile(path("chosen.csv")), "old results");
    EXPECT_EQ(files::listFolder(folder.path().toStdString()).size(), 2u) << "no temporary file is left behind";

    // The sentence says what failed and why, not the path of either file.
    const auto url = [](const fs::path& file) { return QUrl::fromLocalFile(QString::fromStdString(file.string())); };
    LinuxFileSavePanel panel;
    EXPECT_EQ(panel.copy(url(path("missing.csv")), url(path("chosen.csv"))),
              QStringLiteral("The file could not be saved: No such file or directory"));

    // A destination on a disk that is full.
    files::writeAtomically(path("results.csv"), std::string(64 * 1024, 'r'));
    fs::create_directory(path("small"));
    const test_support::SmallDisk disk(path("small"), "size=256k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    disk.fill();
    EXPECT_EQ(panel.copy(url(path("results.csv")), url(path("small") / "chosen.csv")),
              QStringLiteral("The file could not be saved: No space left on device"));
    EXPECT_FALSE(fs::exists(path("small") / "chosen.csv"));
}

TEST_F(SavePanelTest, PanelOffersTheSourceNameAndReportsItsOutcome)
{
    fs::create_directories(path("logs"));
    fs::create_directories(path("chosen"));
    files::writeAtomically(path("logs") / "run-20260101-120000.log", std::string_view("log lines"));
    files::writeAtomically(path("chosen") / "run-20260101-120000.log", std::string_view("older log"));
    const QUrl source = QUrl::fromLocalFile(
        QString::fromStdString((path("logs") / "run-20260101-120000.log").string()));
    const QUrl chosenFolder = QUrl::fromLocalFile(QString::fromStdString(path("chosen").string()));
    auto view = testing_support::LoadedView::fromSource(R"(
        import QuendralMornex
        FileSavePanel {
            property string outcome
            onExported: (destination) => outcome = "exported " + destination
            onExportFailed: (message) => outcome = "failed"
            onCancelled: outcome = "cancelled"
        })",
                                                        {{QStringLiteral("initialFolder"), chosenFolder}});
    QObject* panel = view->root();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->property("dialog").value<QObject*>()) << "the dialog is made when first asked for";
    QObject* dialog = nullptr;
    const auto ask = [&] {
        QMetaObject::invokeMethod(panel, "exportCopy", Q_ARG(QVariant, source),
                                  Q_ARG(QVariant, QStringList{QStringLiteral("text/plain")}));
        QObject* made = panel->property("dialog").value<QObject*>();
        EXPECT_TRUE(made && made->property("visible").toBool()) << "open as soon as it is asked for";
        EXPECT_TRUE(!dialog || made == dialog) << "one dialog, kept";
        dialog = made;
        testing_support::processEventsFor(50ms);
    };

    ask();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), QStringLiteral("run-20260101-120000.log"));
    EXPECT_TRUE(dialog->property("nameFilters").toStringList().contains(QStringLiteral("All files (*)")));
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_EQ(panel->property("outcome").toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(files::readTextFile(path("chosen") / "run-20260101-120000.log"), "older log");

    ask();
    QMetaObject::invokeMethod(dialog, "accept");
    const QUrl destination = QUrl::fromLocalFile(
        QString::fromStdString((path("chosen") / "run-20260101-120000.log").string()));
    EXPECT_EQ(panel->property("outcome").toString(), QStringLiteral("exported ") + destination.toString());
    EXPECT_EQ(files::readTextFile(path("chosen") / "run-20260101-120000.log"), "log lines");
    EXPECT_TRUE(view->problems().isEmpty()) << view->problems().join('\n').toStdString();
}

} // namespace
} // namespace quendral
