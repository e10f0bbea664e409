#pragma once
// This desktop's photo thumbnails (a process-wide cache fed by the Foundation
// image module off the UI thread) and the copy behind the save panel.

#include <QImage>
#include <QObject>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

/// A down-scaled copy of the file, upright by its orientation tag, at most
/// `maxPixelSize` on its long edge; when the image module cannot read the
/// file, the file decoded whole by Qt; nothing when neither can.
std::optional<QImage> makeThumbnail(const std::filesystem::path& file, int maxPixelSize);

struct ThumbnailCacheLimits {
    std::size_t countLimit = 600;
    std::size_t totalCostLimit = 134217728; ///< 128 MiB of estimated pixel memory
};

/// Decoded thumbnails shared by every view. One decode runs per key at a time,
/// however many views ask; decodes run on worker threads and their answers
/// reach the views on the UI thread.
class ThumbnailCache {
public:
    using Image = std::shared_ptr<const QImage>;
    /// Called exactly once: before requestThumbnail returns on a cache hit or
    /// a file the check refuses, later on the UI thread otherwise. Null when
    /// the file gave no image.
    using Completion = std::function<void(Image)>;
    using Decoder = std::function<std::optional<QImage>(const std::filesystem::path&, int decodeSize)>;
    /// Whether a file is there to decode at all, asked before a decode is
    /// started; none means every file goes to the decoder.
    using FileCheck = std::function<bool(const std::filesystem::path&)>;

    using Limits = ThumbnailCacheLimits;

    explicit ThumbnailCache(Decoder decoder = makeThumbnail, Limits limits = Limits(), FileCheck fileCheck = {});
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    /// The instance every view uses; lives for the whole run of the application.
    static ThumbnailCache& shared();

    /// "<path>#<ceiling of the size>".
    static std::string cacheKey(const std::filesystem::path& file, double maxPixelSize);
    /// The ceiling of the size, and at least 96.
    static int decodeSize(double maxPixelSize);
    /// Width times height times 4, and at least 1.
    static std::size_t estimatedMemoryCost(const QImage& image);

    void requestThumbnail(const std::filesystem::path& file, double maxPixelSize, Completion completion);

    /// The cached image of a key, if any (does not count as a use).
    Image cachedImage(const std::string& key) const;
    std::size_t entryCount() const;
    std::size_t totalCost() const;
    /// Waits until no decode runs (for tests); the answers may still be queued.
    void waitForDecodes() { jobs_.waitForWorkers(); }

    /// The decodes made so far, by where they ran: on the thread of the
    /// application object (the UI thread) or on a worker. Views that scroll
    /// through photos are measured by the first staying at zero.
    struct DecodeCounts {
        std::size_t onUiThread = 0;
        std::size_t onWorkers = 0;
    };
    DecodeCounts decodeCounts() const;

private:
    Image lookup(const std::string& key);
    void insert(const std::string& key, Image image);

    /// The decoder given, counting every call by the thread it runs on.
    Decoder decoder_;
    Limits limits_;
    FileCheck fileCheck_;
    std::atomic<std::size_t> uiThreadDecodes_{0};
    std::atomic<std::size_t> workerDecodes_{0};

    mutable std::mutex cacheMutex_;
    std::list<std::string> recency_; ///< most recently used first
    struct Entry {
        Image image;
        std::size_t cost = 0;
        std::list<std::string>::iterator position;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::size_t totalCost_ = 0;

    std::mutex inFlightMutex_;
    std::map<std::string, std::vector<Completion>> inFlightCallbacks_;

    /// Decodes on low-priority workers; answers on the UI thread.
    AsyncJobs jobs_;
};

/// Draws one thumbnail: the decoded copy, sized by the content mode inside the
/// item's frame and turned about its centre, its corners rounded by
/// `cornerRadius` (drawn here, so that a grid of photos needs no layer per card). It loads by itself when shown
/// and whenever its file or the ceiling of its size changes; an answer that
/// arrives after the item moved on or went away is ignored.
class LinuxImageThumbnail : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QUrl imageURL READ imageURL WRITE setImageURL NOTIFY imageURLChanged)
    Q_PROPERTY(qreal maxPixelSize READ maxPixelSize WRITE setMaxPixelSize NOTIFY maxPixelSizeChanged)
    Q_PROPERTY(qreal rotationDegrees READ rotationDegrees WRITE setRotationDegrees NOTIFY rotationDegreesChanged)
    Q_PROPERTY(ContentMode contentMode READ contentMode WRITE setContentMode NOTIFY contentModeChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(QString taskID READ taskID NOTIFY taskIDChanged)

public:
    enum ContentMode { Fit, Fill };
    Q_ENUM(ContentMode)
    enum LoadState { Loading, Loaded, Failed };
    Q_ENUM(LoadState)

    explicit LinuxImageThumbnail(QQuickItem* parent = nullptr);

    QUrl imageURL() const { return imageURL_; }
    void setImageURL(const QUrl& url);
    qreal maxPixelSize() const { return maxPixelSize_; }
    void setMaxPixelSize(qreal size);
    qreal rotationDegrees() const { return rotationDegrees_; }
    void setRotationDegrees(qreal degrees);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    LoadState loadState() const;
    QString taskID() const;
    const std::shared_ptr<const QImage>& loadedImage() const { return loadedImage_; }

    /// The size the image is drawn at before it is turned about the frame's
    /// centre: scaled so that the turned image's bounds fit inside the frame
    /// (Fit) or cover it (Fill). A quarter turn of a landscape photo is
    /// therefore scaled by its height against the frame's width.
    static QSizeF drawnImageSize(QSizeF frame, QSizeF image, qreal rotationDegrees, ContentMode mode);
    /// The turned image's bounds in the frame, as drawn.
    static QRectF drawnBounds(QSizeF frame, QSizeF image, qreal rotationDegrees, ContentMode mode);

    /// The cache this item asks; the shared one unless a test gives another.
    void setCache(ThumbnailCache* cache) { cache_ = cache; }

    void paint(QPainter* painter) override;

signals:
    void imageURLChanged();
    void maxPixelSizeChanged();
    void rotationDegreesChanged();
    void contentModeChanged();
    void cornerRadiusChanged();
    void loadStateChanged();
    void taskIDChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void requestThumbnail();
    void updateShown();
    void taskMayHaveChanged(const QString& previousTaskID);
    void setLoadResult(std::shared_ptr<const QImage> image, bool failed);
    void announceLoadState();
    /// Repaints when the photo to draw is not the one drawn.
    void repaintIfChanged();

    QUrl imageURL_;
    qreal maxPixelSize_ = 0;
    qreal rotationDegrees_ = 0;
    ContentMode contentMode_ = Fit;
    qreal cornerRadius_ = 0;
    std::shared_ptr<const QImage> loadedImage_;
    /// The photo the last repaint asked for drew: a repaint that would draw
    /// the same (nothing for one missing file after another) is not asked for.
    std::shared_ptr<const QImage> drawnImage_;
    bool failedToLoad_ = false;
    /// The state last told by `loadStateChanged`.
    LoadState announcedLoadState_ = Loading;
    QUuid loadToken_ = QUuid::createUuid();
    bool isShown_ = false;
    ThumbnailCache* cache_ = nullptr;
};

/// Saving a copy of a file the program already wrote to a place the user
/// chooses (the QML FileSavePanel asks where).
class LinuxFileSavePanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Copies `source` over `destination`: the copy goes to a temporary file
    /// beside the destination that then replaces it, so a failed copy leaves
    /// an existing file as it was. Throws FileError.
    static void exportCopy(const std::filesystem::path& source, const std::filesystem::path& destination);

    /// The source's own file name, extension included.
    Q_INVOKABLE QString suggestedFileName(const QUrl& source) const;
    /// Where the panel opens: the user's documents folder, else the home folder.
    Q_INVOKABLE QUrl defaultFolder() const;
    /// The source's file name in `folder`: what the panel offers first.
    Q_INVOKABLE QUrl suggestedDestination(const QUrl& source, const QUrl& folder) const;
    /// Name filters for MIME types ("text/plain"); all files when none is known.
    Q_INVOKABLE QStringList nameFilters(const QStringList& contentTypes) const;
    /// Empty on success, else the description of the failure.
    Q_INVOKABLE QString copy(const QUrl& source, const QUrl& destination) const;
};

} // namespace quendral
