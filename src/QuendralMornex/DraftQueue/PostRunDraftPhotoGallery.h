#pragma once
// The "Photos" section of the draft selected in the draft queue: the row's
// photos as a grid under a large preview, and every change a seller makes to
// them (import through the file panel or a file drop, reorder by dragging a
// card onto another card or the grid, a quarter turn clockwise, removal after
// the main view's confirmation, the preview choice) and the full-size viewer.
//
// A queue draft's photos are its row's, so every change is the store's row
// operation; the draft's listing is never touched. Every photo file is
// reached through storedImageFilePath: a stored name it refuses shows the
// placeholder and is never handed to the viewer. The placing view names the
// draft through `rowId`.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/SavedDrafts/DraftPhotoListModel.h"

namespace quendral {

class AppStore;
class MainViewDragState;
class MainViewState;

class PostRunDraftPhotoGallery : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the draft queue's photo gallery.")

    /// The queue row whose photos the gallery shows; empty for none.
    Q_PROPERTY(QString rowId READ rowId WRITE setRowId NOTIFY rowIdChanged)
    Q_PROPERTY(bool hasRow READ hasRow NOTIFY changed)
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
    /// The previewed photo has a file the viewer may show.
    Q_PROPERTY(bool canOpenLightbox READ canOpenLightbox NOTIFY changed)
    /// A file drag is over this row's drop box or preview.
    Q_PROPERTY(bool isDropTargeted READ isDropTargeted NOTIFY changed)

public:
    /// Everything passed in outlives the gallery.
    PostRunDraftPhotoGallery(MainViewState& viewState, AppStore& store, MainViewDragState& dragState,
                             QObject* parent = nullptr);

    QString rowId() const { return rowIdText_; }
    void setRowId(const QString& rowId);

    bool hasRow() const { return row_.has_value(); }
    QString countTitle() const;
    bool canImport() const;
    bool hasPhotos() const { return row_ && !row_->images.empty(); }
    DraftPhotoListModel* photos() { return &photos_; }
    QString previewImageID() const;
    QUrl previewImageURL() const;
    double previewRotationDegrees() const { return preview_ ? preview_->rotationDegrees : 0.0; }
    bool previewIsPrimary() const;
    QString previewCaption() const;
    bool canOpenLightbox() const { return !previewImageURL().isEmpty(); }
    bool isDropTargeted() const;

    /// "Import Photos": opens the row's file panel.
    Q_INVOKABLE void importPhotos();
    /// Files dropped on the drop box or the preview, appended to the row.
    /// False when nothing of the drop is an image file (the seller is told),
    /// during a run, or when the row is full (the store tells the limit).
    Q_INVOKABLE bool dropFiles(const QList<QUrl>& urls);
    /// The shared drop highlight of the drop box and the preview.
    Q_INVOKABLE void setDropTargeted(bool targeted);
    /// A card starts being dragged: the reorder drop targets take it.
    Q_INVOKABLE void beginPhotoDrag(const QString& imageID);
    Q_INVOKABLE void rotatePhotoClockwise(const QString& imageID);
    /// Asks the main view's "Delete photo from draft?" confirmation.
    Q_INVOKABLE void requestPhotoRemoval(const QString& imageID);
    Q_INVOKABLE void choosePreview(const QString& imageID);
    /// The full-size viewer over the row's photos, opened on the one previewed.
    Q_INVOKABLE void openLightbox();

    /// Reads the row and the choices again.
    void refresh();

signals:
    void rowIdChanged();
    void changed();

private:
    std::filesystem::path photoFolder() const;
    std::optional<Uuid> chosenPreviewID() const;
    const ImportedImage* image(const QString& imageID) const;

    MainViewState& viewState_;
    AppStore& store_;
    MainViewDragState& dragState_;
    QString rowIdText_;
    std::optional<Uuid> rowID_;
    std::optional<ImageRow> row_;
    std::optional<ImportedImage> preview_;
    DraftPhotoListModel photos_;
};

} // namespace quendral
