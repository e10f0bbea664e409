#pragma once
// The "Photos" of one draft, whichever kind it is (a draft queue row, a saved
// draft, a published record): its photos as a grid under a large preview, and
// every change a seller makes to them where the kind takes changes (import
// through the file panel or a file drop, reorder by dragging one card onto
// another or the grid, a quarter turn clockwise, removal after the main
// view's confirmation), the preview choice and the full-size viewer.
//
// What the kind decides is its source's (DraftPhotoGallerySource): the
// gallery reads the photos and the choice from it, works out the preview, the
// captions and the cards once per change, and hands every change back to it.
// Every photo file is reached through storedImageFilePath: a stored name it
// refuses shows the placeholder.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallerySource.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoListModel.h"

namespace quendral {

class MainViewState;

class DraftPhotoGallery : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view and the published drafts workspace own the draft photo galleries.")

    /// The draft shown; a kind named by its placing view (the draft queue) takes it here.
    Q_PROPERTY(QString draftId READ draftId WRITE setDraftId NOTIFY changed)
    Q_PROPERTY(bool namedByView READ namedByView CONSTANT)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    /// The `PhotoDropTarget` kind of the cards and the grid.
    Q_PROPERTY(int photoDropKind READ photoDropKind CONSTANT)
    /// A card dropped on the free grid goes through `reorderPhoto`.
    Q_PROPERTY(bool reordersThroughGallery READ reordersThroughGallery CONSTANT)
    /// "Photos (3/24)".
    Q_PROPERTY(QString countTitle READ countTitle NOTIFY changed)
    Q_PROPERTY(bool canImport READ canImport NOTIFY changed)
    Q_PROPERTY(bool hasPhotos READ hasPhotos NOTIFY changed)
    Q_PROPERTY(quendral::DraftPhotoListModel* photos READ photos CONSTANT)
    Q_PROPERTY(QString previewImageID READ previewImageID NOTIFY changed)
    /// Empty for a stored name the photo folder refuses: the placeholder shows.
    Q_PROPERTY(QUrl previewImageURL READ previewImageURL NOTIFY changed)
    Q_PROPERTY(double previewRotationDegrees READ previewRotationDegrees NOTIFY changed)
    Q_PROPERTY(bool previewIsPrimary READ previewIsPrimary NOTIFY changed)
    /// "Photo 2 of 5".
    Q_PROPERTY(QString previewCaption READ previewCaption NOTIFY changed)
    /// A click on the preview opens the viewer.
    Q_PROPERTY(bool canOpenLightbox READ canOpenLightbox NOTIFY changed)
    /// A file drag is over this draft's drop box or preview.
    Q_PROPERTY(bool isDropTargeted READ isDropTargeted NOTIFY changed)

public:
    /// `viewState` outlives the gallery; the source is the gallery's.
    DraftPhotoGallery(MainViewState& viewState, std::unique_ptr<DraftPhotoGallerySource> source,
                      QObject* parent = nullptr);
    ~DraftPhotoGallery() override;

    DraftPhotoGallerySource& source() { return *source_; }

    QString draftId() const;
    void setDraftId(const QString& draftId);
    bool namedByView() const { return source_->traits().namedByView; }
    bool hasDraft() const { return photos_.has_value(); }
    QString title() const;
    QString note() const;
    QString emptyText() const;
    int photoDropKind() const { return source_->traits().photoDropKind; }
    bool reordersThroughGallery() const { return source_->traits().reordersThroughGallery; }
    QString countTitle() const;
    bool canImport() const;
    bool hasPhotos() const { return photos_ && !photos_->empty(); }
    DraftPhotoListModel* photos() { return &cards_; }
    const std::vector<SavedDraftImage>& images() const;
    /// The seller's own choice for the draft shown (the first photo previews without one).
    const std::optional<Uuid>& chosenPreviewID() const { return chosen_; }
    const std::optional<SavedDraftImage>& previewImage() const { return preview_; }
    QString previewImageID() const;
    QUrl previewImageURL() const;
    double previewRotationDegrees() const { return preview_ ? preview_->rotationDegrees : 0.0; }
    bool previewIsPrimary() const;
    QString previewCaption() const;
    bool canOpenLightbox() const;
    bool isDropTargeted() const { return source_->isDropTargeted(); }

    /// "Import Photos": opens the file panel for this draft.
    Q_INVOKABLE void importPhotos();
    /// Files dropped on the drop box or the preview. False when nothing of
    /// the drop is an image file (the seller is told when files were dropped)
    /// or the kind refuses it.
    Q_INVOKABLE bool dropFiles(const QList<QUrl>& urls);
    /// The shared drop highlight of the drop box and the preview.
    Q_INVOKABLE void setDropTargeted(bool targeted);
    /// A card starts being dragged: the reorder drop targets take it.
    Q_INVOKABLE void beginPhotoDrag(const QString& imageID);
    /// A card dropped on another card (`targetImageID`) or on the grid (empty: to the end).
    Q_INVOKABLE void reorderPhoto(const QString& movingImageID, const QString& targetImageID);
    Q_INVOKABLE void rotatePhotoClockwise(const QString& imageID);
    /// Asks the main view's "Delete photo from draft?" confirmation.
    Q_INVOKABLE void requestPhotoRemoval(const QString& imageID);
    Q_INVOKABLE void choosePreview(const QString& imageID);
    /// The full-size viewer over the draft's photos, opened on the one previewed.
    Q_INVOKABLE void openLightbox();

    /// Reads the draft shown, its photos and the choice again; announces only a change.
    void refresh();
    /// The highlight or another value read straight from the source changed.
    void announce() { emit changed(); }

signals:
    void changed();

private:
    const SavedDraftImage* image(const QString& imageID) const;
    QUrl photoURL(const SavedDraftImage& image) const;

    MainViewState& viewState_;
    std::unique_ptr<DraftPhotoGallerySource> source_;
    std::optional<Uuid> draftID_;
    std::optional<std::vector<SavedDraftImage>> photos_;
    std::filesystem::path folder_;
    std::optional<Uuid> chosen_;
    std::optional<SavedDraftImage> preview_;
    DraftPhotoListModel cards_;
};

} // namespace quendral
