#include "QuendralMornex/PhotoIntake/DroppedFileResolver.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMimeType>

#include <memory>
#include <set>
#include <system_error>

#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PhotoIntake/PhotoLibraryImport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace {

bool isImageMimeType(const QMimeType& type)
{
    if (!type.isValid()) return false;
    if (type.name().startsWith(QStringLiteral("image/"))) return true;
    for (const QString& parent : type.allAncestors()) {
        if (parent.startsWith(QStringLiteral("image/"))) return true;
    }
    return false;
}

void removeDroppedTemporaryFolders(const std::vector<std::filesystem::path>& folders)
{
    for (const std::filesystem::path& folder : folders) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

/// The temporary folders of one drop, deleted when asked or, at the latest, when the last holder lets go.
class DroppedTemporaryFolders {
public:
    explicit DroppedTemporaryFolders(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}
    DroppedTemporaryFolders(const DroppedTemporaryFolders&) = delete;
    DroppedTemporaryFolders& operator=(const DroppedTemporaryFolders&) = delete;
    ~DroppedTemporaryFolders() { remove(); }

    void remove()
    {
        removeDroppedTemporaryFolders(folders_);
        folders_.clear();
    }

private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace

DroppedFileResolver::DroppedFileResolver(AppStore& store, QObject* parent) : QObject(parent), store_(store) {}

bool DroppedFileResolver::canAcceptDrop() const { return !store_.runs()->isRunInProgress(); }

bool DroppedFileResolver::importDroppedFilesIntoPool(const QMimeData& data)
{
    // During a run the store would ignore the import; the drop is refused
    // rather than accepted and lost.
    if (!canAcceptDrop()) return false;
    if (!data.hasUrls() && !data.hasImage()) {
        bool offersImageData = false;
        for (const QString& format : data.formats()) {
            if (format.startsWith(QStringLiteral("image/"))) offersImageData = true;
        }
        if (!offersImageData) return false;
    }
    const ResolvedDrop resolved = resolveDroppedData(data);
    const std::vector<std::filesystem::path> images = normalizedDroppedImageFilePaths(
        resolved.files, photoLibraryInvalidDropMessage, store_);
    if (images.empty() && resolved.files.empty()) {
        // Only web links, or image data that could not be written.
        store_.setLastErrorMessage(MessageSource::photoImport, std::string(photoLibraryInvalidDropMessage));
    }
    if (images.empty()) {
        removeDroppedTemporaryFolders(resolved.temporaryFolders);
        return true;
    }
    // The copies into the library run on a worker; the drop's own temporary
    // copies go once that import is over, whatever its outcome (the holder
    // also goes when the store closes before the import ends).
    const auto temporaryCopies = std::make_shared<DroppedTemporaryFolders>(resolved.temporaryFolders);
    PhotoLibraryImport::importImagesInBackground(store_, images, [temporaryCopies] { temporaryCopies->remove(); });
    return true;
}

bool DroppedFileResolver::importDroppedItemsIntoPool(const QList<QUrl>& urls, const QVariantMap& imageDataByFormat)
{
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    for (auto entry = imageDataByFormat.cbegin(); entry != imageDataByFormat.cend(); ++entry) {
        if (!entry.key().startsWith(QStringLiteral("image/"))) continue;
        const QByteArray bytes = entry.value().toByteArray();
        if (!bytes.isEmpty()) data.setData(entry.key(), bytes);
    }
    return importDroppedFilesIntoPool(data);
}

DroppedFileResolver::ResolvedDrop DroppedFileResolver::resolveDroppedData(const QMimeData& data)
{
    ResolvedDrop resolved;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) resolved.files.emplace_back(url.toLocalFile().toStdString());
    }
    if (!resolved.files.empty()) return resolved;

    // No file: an image another program offers only as data. The first image
    // format with data wins; the others are the same picture again.
    const QMimeDatabase types;
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QStringLiteral("image/"))) continue;
        const QByteArray bytes = data.data(format);
        if (bytes.isEmpty()) continue;
        const QString suffix = types.mimeTypeForName(format).preferredSuffix();
        const std::filesystem::path source = suffix.isEmpty()
                                                 ? std::filesystem::path()
                                                 : std::filesystem::path("dropped-image." + suffix.toStdString());
        const std::string filename = preferredDroppedFilename(std::nullopt, source);
        if (auto written = writeDroppedDataToTemporaryLocation(bytes, filename)) {
            resolved.temporaryFolders.push_back(written->parent_path());
            resolved.files.push_back(std::move(*written));
        }
        break;
    }
    return resolved;
}

std::vector<std::filesystem::path> DroppedFileResolver::normalizedDroppedImageFilePaths(
    const std::vector<std::filesystem::path>& files, std::string_view invalidDropMessage, AppStore& store)
{
    if (files.empty()) return {};
    std::vector<std::filesystem::path> images;
    std::set<std::filesystem::path> seen;
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path standardized = file.lexically_normal();
        if (!isImageFile(standardized)) continue;
        if (!seen.insert(standardized).second) continue;
        images.push_back(standardized);
    }
    if (images.empty()) store.setLastErrorMessage(MessageSource::photoImport, std::string(invalidDropMessage));
    return images;
}

bool DroppedFileResolver::isImageFile(const std::filesystem::path& file)
{
    const QString path = QString::fromStdString(file.string());
    if (path.endsWith(QLatin1Char('/'))) return false;
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QMimeDatabase types;
    if (isImageMimeType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent))) return true;
    // Camera files often carry upper-case extensions; the name decides when the content does not.
    const QString extension = info.suffix().toLower();
    if (extension.isEmpty()) return false;
    for (const QMimeType& type : types.mimeTypesForFileName(QStringLiteral("x.") + extension)) {
        if (isImageMimeType(type)) return true;
    }
    return false;
}

std::string DroppedFileResolver::preferredDroppedFilename(const std::optional<std::string>& preferredFilename,
                                                          const std::filesystem::path& sourcePath)
{
    std::string candidate;
    if (preferredFilename) {
        candidate = text::trimmed(*preferredFilename);
        for (char& character : candidate) {
            if (character == '/' || character == ':') character = '-';
        }
    }
    if (candidate.empty()) candidate = sourcePath.filename().string();
    if (candidate.empty() || candidate == "." || candidate == "..") candidate = "dropped-image";
    const std::string sourceExtension = sourcePath.extension().string();
    if (sourceExtension.size() > 1 && std::filesystem::path(candidate).extension().empty()) {
        candidate += sourceExtension;
    }
    return candidate;
}

std::optional<std::filesystem::path> DroppedFileResolver::writeDroppedDataToTemporaryLocation(
    const QByteArray& bytes, const std::string& filename)
{
    const std::filesystem::path folder = std::filesystem::path(QDir::tempPath().toStdString()) /
                                         (std::string(temporaryFolderPrefix) + Uuid::random().uuidString());
    const std::filesystem::path destination = folder / filename;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) {
        QFile file(QString::fromStdString(destination.string()));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) {
            file.close();
            return destination;
        }
    }
    removeDroppedTemporaryFolders({folder});
    return std::nullopt;
}

} // namespace quendral
