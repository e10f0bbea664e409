#pragma once
// Files and images dropped onto the photo library from outside the program.
// A drop's data is read in this order: local file addresses, and only when it
// offers none, image data (an image dragged out of another program), which is
// written into a temporary folder of its own ("quendral-mornex-drop-<UUID>")
// for the store to copy and deleted right after. What is left is kept to
// existing image files, each once; when nothing importable remains the seller
// is told "Only image files can be dropped into the photo library." rather
// than the drop doing nothing. While a run is in progress drops are refused.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace quendral {

class AppStore;

class DroppedFileResolver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the drop resolver.")

public:
    static constexpr std::string_view photoLibraryInvalidDropMessage =
        "Only image files can be dropped into the photo library.";
    static constexpr std::string_view temporaryFolderPrefix = "quendral-mornex-drop-";

    /// What one drop's data came to.
    struct ResolvedDrop {
        /// Local files, in the drop's order (not yet filtered to images).
        std::vector<std::filesystem::path> files;
        /// The temporary folders written for image data; the caller deletes them.
        std::vector<std::filesystem::path> temporaryFolders;
    };

    /// `store` outlives the resolver.
    explicit DroppedFileResolver(AppStore& store, QObject* parent = nullptr);

    /// False while a run is in progress: a drop area refuses the drag.
    Q_INVOKABLE bool canAcceptDrop() const;

    /// The photo library's (and fixed-count intake's) drop: false when
    /// refused (a run is in progress, or the data offers nothing at all).
    /// Otherwise the image files go to the store in one import; when none
    /// remains the message is shown. Temporary copies are deleted once the
    /// store has copied them, or when it failed to.
    bool importDroppedFilesIntoPool(const QMimeData& data);
    /// The same from a QML drop area: the drop's addresses, and its image data
    /// by MIME type (`drop.getDataAsArrayBuffer(format)` for each "image/" format).
    Q_INVOKABLE bool importDroppedItemsIntoPool(const QList<QUrl>& urls, const QVariantMap& imageDataByFormat);

    /// File addresses first; without one, the first image data offered, written
    /// to a fresh temporary folder. Touches no state.
    static ResolvedDrop resolveDroppedData(const QMimeData& data);
    /// The image files among `files`: existing regular files that are images
    /// by content or by (lower-cased) extension, "." and ".." resolved, each
    /// path once, order kept. Empty input gives no message; a non-empty input
    /// with no image sets the store's last error to `invalidDropMessage`.
    static std::vector<std::filesystem::path> normalizedDroppedImageFilePaths(
        const std::vector<std::filesystem::path>& files, std::string_view invalidDropMessage, AppStore& store);
    static bool isImageFile(const std::filesystem::path& file);
    /// The copy's name: the preferred name trimmed, "/" and ":" made "-", else
    /// the source's name; "dropped-image" for an empty, "." or ".." name; the
    /// source's extension added when the name has none.
    static std::string preferredDroppedFilename(const std::optional<std::string>& preferredFilename,
                                                const std::filesystem::path& sourcePath);
    /// Writes `bytes` as `filename` into a new "quendral-mornex-drop-<UUID>"
    /// folder of the temporary folder; none when that fails (the folder removed).
    static std::optional<std::filesystem::path> writeDroppedDataToTemporaryLocation(const QByteArray& bytes,
                                                                                    const std::string& filename);

private:
    AppStore& store_;
};

} // namespace quendral
