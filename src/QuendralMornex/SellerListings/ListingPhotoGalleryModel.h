#pragma once
// The "Listing Media" card of the live listing editor: the photos downloaded
// with the edit session as selectable thumbnails under one large preview,
// and the photo viewer over them. The photos are only shown; nothing of the
// listing changes here.
//
// It takes plain values (the session's draft id and detail, the stored
// preview choice, the open photo viewer) and hands the seller's choices back
// as signals; its host writes them into the main view's state and feeds the
// new values in again. A photo whose stored name is not a plain file inside
// the session's image folder (links resolved) is listed as unreadable, with
// no file.

#include <QAbstractListModel>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

class PhotoLightboxModel;

class ListingPhotoGalleryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The listing editor's body owns its photo gallery.")

    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool hasPhotos READ hasPhotos NOTIFY changed)
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY changed)
    Q_PROPERTY(QString previewImageID READ previewImageID NOTIFY changed)
    Q_PROPERTY(QUrl previewImageURL READ previewImageURL NOTIFY changed)
    Q_PROPERTY(bool previewIsReadable READ previewIsReadable NOTIFY changed)
    Q_PROPERTY(double previewRotationDegrees READ previewRotationDegrees NOTIFY changed)
    Q_PROPERTY(bool previewIsPrimary READ previewIsPrimary NOTIFY changed)
    /// "Photo 2 of 5".
    Q_PROPERTY(QString previewCaption READ previewCaption NOTIFY changed)
    /// The preview's size, fitted inside 430 × 272 points.
    Q_PROPERTY(double previewWidth READ previewWidth NOTIFY changed)
    Q_PROPERTY(double previewHeight READ previewHeight NOTIFY changed)
    Q_PROPERTY(quendral::PhotoLightboxModel* lightbox READ lightbox CONSTANT)
    Q_PROPERTY(bool isLightboxOpen READ isLightboxOpen NOTIFY lightboxChanged)

public:
    enum Role {
        ImageIDRole = Qt::UserRole + 1,
        ImageURLRole,
        IsReadableRole,
        IsPrimaryRole,
        IsSelectedRole,
        RotationDegreesRole,
        OriginalFilenameRole,
    };

    explicit ListingPhotoGalleryModel(QObject* parent = nullptr);
    ~ListingPhotoGalleryModel() override;

    /// The session's photos, in listing order; each file is checked once here.
    void setPhotos(const Uuid& draftID, const EbaySellerActiveListingDetail& detail);
    void clear();
    /// The preview choice kept for the session (possibly one no longer listed).
    void setStoredSelection(const std::optional<Uuid>& imageID);
    /// The open photo viewer; none closes it.
    void setPhotoViewerContext(const std::optional<PhotoViewerContext>& context);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(photos_.size()); }
    bool hasPhotos() const { return !photos_.empty(); }
    QString draftIDText() const;
    bool hasPreview() const { return previewRow_.has_value(); }
    QString previewImageID() const;
    QUrl previewImageURL() const;
    bool previewIsReadable() const;
    double previewRotationDegrees() const;
    bool previewIsPrimary() const { return previewRow_ == 0; }
    QString previewCaption() const;
    double previewWidth() const { return previewWidth_; }
    double previewHeight() const { return previewHeight_; }
    PhotoLightboxModel* lightbox() const { return lightbox_; }
    bool isLightboxOpen() const { return lightboxOpen_; }

    /// The photo viewer's content for the session, opening at `imageID`; none without photos.
    std::optional<PhotoViewerContext> photoViewerContext(const Uuid& imageID) const;

    /// A thumbnail was clicked: only the preview choice changes.
    Q_INVOKABLE void select(const QString& imageID);
    /// The large preview was clicked: the viewer opens at the photo, and the
    /// photo becomes the preview choice when none is kept yet.
    Q_INVOKABLE void openLightbox(const QString& imageID);
    Q_INVOKABLE void closeLightbox();

signals:
    void changed();
    void lightboxChanged();
    /// Keep `imageID` as the session's preview choice.
    void selectionChosen(const quendral::Uuid& imageID);
    /// Open the photo viewer with this content.
    void photoViewerRequested(const quendral::PhotoViewerContext& context);
    /// Close the photo viewer.
    void photoViewerDismissed();

private:
    struct Photo {
        SavedDraftImage image;
        std::optional<std::filesystem::path> file;
    };

    std::optional<int> rowOf(const Uuid& imageID) const;
    void refreshPreview();
    void announceSelection(const std::optional<Uuid>& before);

    std::optional<Uuid> draftID_;
    std::vector<Photo> photos_;
    std::optional<Uuid> storedSelection_;
    std::optional<int> previewRow_;
    double previewWidth_ = 0;
    double previewHeight_ = 0;
    PhotoLightboxModel* lightbox_;
    bool lightboxOpen_ = false;
};

} // namespace quendral
