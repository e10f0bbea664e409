#include "QuendralMornex/Components/LinuxContentViewPlatformAdapters.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"

namespace quendral {

// ---------------------------------------------------------------------------
// Decoding

// The one reader that decides a photo everywhere: what it refuses shows the
// warning here and is refused by a run with the same photo, never shown by
// another reader that would pad or guess.
std::optional<QImage> makeThumbnail(const std::filesystem::path& file, int maxPixelSize)
{
    if (file.empty()) return std::nullopt;
    try {
        RgbaImage decoded = images::thumbnail(file, maxPixelSize);
        if (decoded.isEmpty()) return std::nullopt;
        QImage image(decoded.pixels.data(), decoded.width, decoded.height, decoded.width * 4, QImage::Format_RGBA8888);
        // Premultiplied pixels draw without a conversion on every paint.
        return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    } catch (const ImageError&) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// Cache

namespace {

/// Each decode runs a small pipeline of the image library's own threads, so a
/// few decodes at once already fill the machine: more would only take the
/// processor away from the window while a grid of photos scrolls.
int thumbnailDecodeWorkerCount() { return std::max(1, std::min(2, QThread::idealThreadCount() / 2)); }

} // namespace

ThumbnailCache::ThumbnailCache(Decoder decoder, Limits limits, FileCheck fileCheck)
    : decoder_([this, decoder = std::move(decoder)](const std::filesystem::path& file, int decodeSize) {
          const QCoreApplication* application = QCoreApplication::instance();
          const bool onUiThread = application && QThread::currentThread() == application->thread();
          (onUiThread ? uiThreadDecodes_ : workerDecodes_).fetch_add(1, std::memory_order_relaxed);
          return decoder(file, decodeSize);
      }),
      limits_(limits),
      fileCheck_(std::move(fileCheck)),
      jobs_(thumbnailDecodeWorkerCount(), QThread::LowPriority)
{
}

ThumbnailCache::~ThumbnailCache() { jobs_.close(); }

ThumbnailCache& ThumbnailCache::shared()
{
    // Never released: decodes still running at exit must find it alive.
    static ThumbnailCache* cache = [] {
        // A photo whose file is gone is told at once: a view switching between
        // drafts with missing files shows their warnings without a spinner
        // made and dropped for each. One lookup of the file's entry is cheap
        // beside the decode it saves starting.
        auto* created = new ThumbnailCache(makeThumbnail, Limits(), [](const std::filesystem::path& file) {
            std::error_code error;
            return !file.empty() && std::filesystem::is_regular_file(file, error);
        });
        // A decode loads image plugins through the application object, so none
        // may still run while that object goes away: its destructor stops them.
        qAddPostRoutine([] { ThumbnailCache::shared().jobs_.close(); });
        return created;
    }();
    return *cache;
}

std::string ThumbnailCache::cacheKey(const std::filesystem::path& file, double maxPixelSize)
{
    return file.string() + "#" + std::to_string(static_cast<long long>(std::ceil(maxPixelSize)));
}

int ThumbnailCache::decodeSize(double maxPixelSize) { return std::max(96, static_cast<int>(std::ceil(maxPixelSize))); }

std::size_t ThumbnailCache::estimatedMemoryCost(const QImage& image)
{
    const std::size_t cost = static_cast<std::size_t>(std::max(0, image.width())) *
                             static_cast<std::size_t>(std::max(0, image.height())) * 4;
    return std::max<std::size_t>(cost, 1);
}

ThumbnailCache::Image ThumbnailCache::lookup(const std::string& key)
{
    std::lock_guard guard(cacheMutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    recency_.splice(recency_.begin(), recency_, it->second.position);
    return it->second.image;
}

void ThumbnailCache::insert(const std::string& key, Image image)
{
    std::lock_guard guard(cacheMutex_);
    if (const auto it = entries_.find(key); it != entries_.end()) {
        totalCost_ -= it->second.cost;
        recency_.erase(it->second.position);
        entries_.erase(it);
    }
    const std::size_t cost = estimatedMemoryCost(*image);
    recency_.push_front(key);
    entries_.emplace(key, Entry{std::move(image), cost, recency_.begin()});
    totalCost_ += cost;
    // The least recently used entries leave first.
    while (!recency_.empty() && (entries_.size() > limits_.countLimit || totalCost_ > limits_.totalCostLimit)) {
        const auto oldest = entries_.find(recency_.back());
        totalCost_ -= oldest->second.cost;
        entries_.erase(oldest);
        recency_.pop_back();
    }
}

ThumbnailCache::Image ThumbnailCache::cachedImage(const std::string& key) const
{
    std::lock_guard guard(cacheMutex_);
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.image;
}

std::size_t ThumbnailCache::entryCount() const
{
    std::lock_guard guard(cacheMutex_);
    return entries_.size();
}

std::size_t ThumbnailCache::totalCost() const
{
    std::lock_guard guard(cacheMutex_);
    return totalCost_;
}

ThumbnailCache::DecodeCounts ThumbnailCache::decodeCounts() const
{
    return {uiThreadDecodes_.load(std::memory_order_relaxed), workerDecodes_.load(std::memory_order_relaxed)};
}

void ThumbnailCache::requestThumbnail(const std::filesystem::path& file, double maxPixelSize, Completion completion)
{
    const std::string key = cacheKey(file, maxPixelSize);
    if (Image cached = lookup(key)) {
        completion(std::move(cached));
        return;
    }
    if (fileCheck_ && !fileCheck_(file)) {
        completion(nullptr);
        return;
    }
    {
        std::lock_guard guard(inFlightMutex_);
        if (const auto it = inFlightCallbacks_.find(key); it != inFlightCallbacks_.end()) {
            // The decode already running answers this request too.
            it->second.push_back(std::move(completion));
            return;
        }
        inFlightCallbacks_[key].push_back(std::move(completion));
    }
    const int size = decodeSize(maxPixelSize);
    auto deliver = [this, key](const Image& image) {
        std::vector<Completion> waiting;
        {
            std::lock_guard guard(inFlightMutex_);
            if (const auto it = inFlightCallbacks_.find(key); it != inFlightCallbacks_.end()) {
                waiting = std::move(it->second);
                inFlightCallbacks_.erase(it);
            }
        }
        for (const auto& completion : waiting) completion(image);
    };
    jobs_.start(
        [this, key, file, size](const AsyncJobs::Context& context) {
            // A quit ends a decode under way.
            const CancellationScope decoding(context.token());
            Image image;
            if (auto decoded = decoder_(file, size); decoded && !decoded->isNull()) {
                image = std::make_shared<const QImage>(std::move(*decoded));
                insert(key, image); // a failure is not cached
            }
            return image;
        },
        deliver, [deliver](std::exception_ptr) { deliver(nullptr); });
}

// ---------------------------------------------------------------------------
// Thumbnail item

LinuxImageThumbnail::LinuxImageThumbnail(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

QString LinuxImageThumbnail::taskID() const
{
    return QString::fromStdString(ThumbnailCache::cacheKey(imageURL_.toLocalFile().toStdString(), maxPixelSize_));
}

void LinuxImageThumbnail::setImageURL(const QUrl& url)
{
    if (imageURL_ == url) return;
    const QString previous = taskID();
    imageURL_ = url;
    emit imageURLChanged();
    taskMayHaveChanged(previous);
}

void LinuxImageThumbnail::setMaxPixelSize(qreal size)
{
    if (qFuzzyCompare(maxPixelSize_, size)) return;
    const QString previous = taskID();
    maxPixelSize_ = size;
    emit maxPixelSizeChanged();
    taskMayHaveChanged(previous);
}

void LinuxImageThumbnail::setRotationDegrees(qreal degrees)
{
    if (qFuzzyCompare(rotationDegrees_, degrees)) return;
    rotationDegrees_ = degrees;
    emit rotationDegreesChanged();
    update();
}

void LinuxImageThumbnail::setContentMode(ContentMode mode)
{
    if (contentMode_ == mode) return;
    contentMode_ = mode;
    emit contentModeChanged();
    update();
}

void LinuxImageThumbnail::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(cornerRadius_, radius)) return;
    cornerRadius_ = radius;
    emit cornerRadiusChanged();
    update();
}

LinuxImageThumbnail::LoadState LinuxImageThumbnail::loadState() const
{
    if (loadedImage_) return Loaded;
    return failedToLoad_ ? Failed : Loading;
}

void LinuxImageThumbnail::taskMayHaveChanged(const QString& previousTaskID)
{
    if (taskID() == previousTaskID) return;
    emit taskIDChanged();
    if (isShown_) requestThumbnail();
}

void LinuxImageThumbnail::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    updateShown();
}

void LinuxImageThumbnail::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged) updateShown();
}

void LinuxImageThumbnail::updateShown()
{
    const bool shown = isComponentComplete() && isVisible() && window() != nullptr;
    if (shown == isShown_) return;
    isShown_ = shown;
    if (shown) {
        requestThumbnail();
    } else {
        // An answer still on its way is for a view that has gone.
        loadToken_ = QUuid::createUuid();
    }
}

void LinuxImageThumbnail::requestThumbnail()
{
    const QUuid token = QUuid::createUuid();
    loadToken_ = token;
    // The last file's photo goes at once, but the loading state is told only
    // when the cache cannot answer in this call: a copy it holds takes the
    // place of the last one without a spinner made and dropped in between.
    loadedImage_.reset();
    failedToLoad_ = false;
    ThumbnailCache& cache = cache_ ? *cache_ : ThumbnailCache::shared();
    QPointer<LinuxImageThumbnail> self(this);
    cache.requestThumbnail(imageURL_.toLocalFile().toStdString(), maxPixelSize_,
                           [self, token](ThumbnailCache::Image image) {
                               if (!self || self->loadToken_ != token) return;
                               const bool failed = !image;
                               self->setLoadResult(std::move(image), failed);
                           });
    if (loadToken_ != token || loadState() != Loading) return;
    announceLoadState();
    repaintIfChanged();
}

void LinuxImageThumbnail::setLoadResult(std::shared_ptr<const QImage> image, bool failed)
{
    loadedImage_ = std::move(image);
    failedToLoad_ = failed;
    announceLoadState();
    repaintIfChanged();
}

void LinuxImageThumbnail::repaintIfChanged()
{
    if (loadedImage_ == drawnImage_) return;
    drawnImage_ = loadedImage_;
    update();
}

void LinuxImageThumbnail::announceLoadState()
{
    if (loadState() == announcedLoadState_) return;
    announcedLoadState_ = loadState();
    emit loadStateChanged();
}

namespace {

/// The bounds of `size` turned by `degrees` about its centre.
QSizeF thumbnailTurnedSize(QSizeF size, qreal degrees)
{
    const qreal radians = qDegreesToRadians(degrees);
    const qreal cosine = std::abs(std::cos(radians));
    const qreal sine = std::abs(std::sin(radians));
    return {size.width() * cosine + size.height() * sine, size.width() * sine + size.height() * cosine};
}

} // namespace

QSizeF LinuxImageThumbnail::drawnImageSize(QSizeF frame, QSizeF image, qreal rotationDegrees, ContentMode mode)
{
    if (frame.isEmpty() || image.isEmpty()) return {};
    const QSizeF turned = thumbnailTurnedSize(image, rotationDegrees);
    const qreal widthScale = frame.width() / turned.width();
    const qreal heightScale = frame.height() / turned.height();
    const qreal scale = mode == Fill ? std::max(widthScale, heightScale) : std::min(widthScale, heightScale);
    return image * scale;
}

QRectF LinuxImageThumbnail::drawnBounds(QSizeF frame, QSizeF image, qreal rotationDegrees, ContentMode mode)
{
    const QSizeF turned = thumbnailTurnedSize(drawnImageSize(frame, image, rotationDegrees, mode), rotationDegrees);
    return {QPointF((frame.width() - turned.width()) / 2, (frame.height() - turned.height()) / 2), turned};
}

void LinuxImageThumbnail::paint(QPainter* painter)
{
    if (!loadedImage_ || loadedImage_->isNull()) return;
    const QSizeF frame = size();
    const QSizeF imageSize = loadedImage_->size();
    if (frame.isEmpty() || imageSize.isEmpty()) return;
    const QSizeF drawn = drawnImageSize(frame, imageSize, rotationDegrees_, contentMode_);

    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    // Turned about the centre; the turn does not change the frame.
    painter->translate(frame.width() / 2, frame.height() / 2);
    painter->rotate(rotationDegrees_);
    painter->drawImage(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), *loadedImage_);

    if (cornerRadius_ > 0) {
        // The corners outside the rounded frame are wiped, with smooth edges.
        // The frame and the rounded frame in one path filled even-odd leave
        // just the corners, without a path subtraction on every paint (the
        // photo as the brush of one rounded fill would be dearer still: the
        // raster engine fills a transformed image brush slowly).
        painter->resetTransform();
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        const QRectF frameRect(QPointF(0, 0), frame);
        QPainterPath corners;
        corners.setFillRule(Qt::OddEvenFill);
        corners.addRect(frameRect);
        corners.addRoundedRect(frameRect, cornerRadius_, cornerRadius_);
        painter->fillPath(corners, Qt::black);
    }
}

// ---------------------------------------------------------------------------
// Save panel

void LinuxFileSavePanel::exportCopy(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    files::copyFileAtomically(source, destination);
}

QString LinuxFileSavePanel::suggestedFileName(const QUrl& source) const { return source.fileName(); }

QUrl LinuxFileSavePanel::defaultFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return QUrl::fromLocalFile(documents);
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl LinuxFileSavePanel::suggestedDestination(const QUrl& source, const QUrl& folder) const
{
    return QUrl::fromLocalFile(QDir(folder.toLocalFile()).filePath(suggestedFileName(source)));
}

QStringList LinuxFileSavePanel::nameFilters(const QStringList& contentTypes) const
{
    QMimeDatabase database;
    QStringList filters;
    for (const QString& type : contentTypes) {
        const QMimeType mimeType = database.mimeTypeForName(type);
        if (mimeType.isValid() && !mimeType.filterString().isEmpty()) filters << mimeType.filterString();
    }
    // Related files (a .csv or .log beside .txt) stay visible and choosable.
    filters << QStringLiteral("All files (*)");
    return filters;
}

QString LinuxFileSavePanel::copy(const QUrl& source, const QUrl& destination) const
{
    if (!source.isLocalFile() || !destination.isLocalFile()) return QStringLiteral("Only local files can be saved.");
    try {
        exportCopy(source.toLocalFile().toStdString(), destination.toLocalFile().toStdString());
        return {};
    } catch (const std::exception&) {
        rethrowIfCancelled();
        // The seller chose the place; the sentence says what failed there.
        const std::exception_ptr error = std::current_exception();
        return QString::fromStdString(failureSentence("The file could not be saved", error));
    }
}

} // namespace quendral
