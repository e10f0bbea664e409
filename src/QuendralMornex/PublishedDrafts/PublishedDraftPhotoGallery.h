#pragma once
// The archived photos of the published record shown: the preview (the photo
// chosen for that record while it is still on disk, else the first), the grid
// that chooses it, and the full-size viewer opened from the preview. The
// choice is kept per record in the main view's state, so another record and
// back keeps it, and a photo whose file comes back shows again.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PublishedDrafts/PublishedDraftDetailRowsModel.h"

namespace quendral {

class MainViewState;

class PublishedDraftPhotoGallery : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The published drafts workspace owns its gallery.")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(bool hasPhotos READ hasPhotos NOTIFY changed)
    Q_PROPERTY(QUrl previewImageURL READ previewImageURL NOTIFY changed)
    Q_PROPERTY(double previewRotationDegrees READ previewRotationDegrees NOTIFY changed)
    Q_PROPERTY(bool previewIsPrimary READ previewIsPrimary NOTIFY changed)
    Q_PROPERTY(QString previewCaption READ previewCaption NOTIFY changed)
    Q_PROPERTY(quendral::PublishedDraftThumbnailsModel* thumbnails READ thumbnails CONSTANT)

public:
    /// `viewState` outlives the gallery.
    explicit PublishedDraftPhotoGallery(MainViewState& viewState, QObject* parent = nullptr);

    /// Shows the photos of `recordID` that are on disk in `folder` (none: no record).
    void show(const std::optional<Uuid>& recordID, std::vector<SavedDraftImage> images,
              const std::filesystem::path& folder);
    /// Follows a change of the choices kept in the main view's state.
    void refreshChoice();

    QString title() const;
    QString note() const;
    QString emptyText() const;
    bool hasPhotos() const { return !images_.empty(); }
    /// The photo previewed; none without photos.
    const std::optional<SavedDraftImage>& previewImage() const { return preview_; }
    QUrl previewImageURL() const;
    double previewRotationDegrees() const { return preview_ ? preview_->rotationDegrees : 0.0; }
    bool previewIsPrimary() const;
    /// "Photo 2 of 3".
    QString previewCaption() const;
    PublishedDraftThumbnailsModel* thumbnails() { return &thumbnails_; }

    /// A click on a thumbnail: that photo becomes the record's preview.
    Q_INVOKABLE void chooseThumbnail(int index);
    /// A click on the preview: the full-size viewer over every listed photo,
    /// opened on the one previewed.
    Q_INVOKABLE void openLightbox();

signals:
    void changed();

private:
    std::optional<Uuid> storedChoice() const;
    void update();

    MainViewState& viewState_;
    std::optional<Uuid> recordID_;
    std::vector<SavedDraftImage> images_;
    std::filesystem::path folder_;
    std::optional<SavedDraftImage> preview_;
    PublishedDraftThumbnailsModel thumbnails_;
};

} // namespace quendral
