#pragma once
// The "Photos" card of the saved draft shown: its working photos as a grid
// under a large preview, and every change a seller makes to them (import
// through the file panel or a file drop, reorder by dragging one card onto
// another, a quarter turn clockwise, removal after the main view's
// confirmation, the preview choice) and the full-size viewer.
//
// It never writes the stored draft: each change goes into the draft's photo
// working copy, which the autosave stores a little later. Every photo file is
// reached through storedImageFilePath; a stored name it refuses is shown as a
// missing file.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/SavedDrafts/DraftPhotoListModel.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;
class MainViewDragState;
class MainViewState;
class SavedDraftDetail;

class SavedDraftPhotoGallery : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the saved draft gallery.")

    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)
    /// "Photos (3/24)".
    Q_PROPERTY(QString countTitle READ countTitle NOTIFY changed)
    Q_PROPERTY(bool canImport READ canImport NOTIFY changed)
    Q_PROPERTY(bool hasPhotos READ hasPhotos NOTIFY changed)
    Q_PROPERTY(quendral::DraftPhotoListModel* photos READ photos CONSTANT)
    Q_PROPERTY(QString previewImageID READ previewImageID NOTIFY changed)
    Q_PROPERTY(QUrl previewImageURL READ previewImageURL NOTIFY changed)
    Q_PROPERTY(double previewRotationDegrees READ previewRotationDegrees NOTIFY changed)
    Q_PROPERTY(bool previewIsPrimary READ previewIsPrimary NOTIFY changed)
    /// "Photo 2 of 5".
    Q_PROPERTY(QString previewCaption READ previewCaption NOTIFY changed)
    /// A file drag is over this draft's drop box or preview.
    Q_PROPERTY(bool isDropTargeted READ isDropTargeted NOTIFY changed)

public:
    /// Copies dropped files into the draft's working photos (the importers'
    /// own staging, which copies off the UI thread).
    using StageFiles = std::function<void(const Uuid& draftID, const std::vector<std::filesystem::path>& files)>;

    /// Everything passed in outlives the gallery.
    SavedDraftPhotoGallery(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                           SavedDraftDetail& detail, MainViewDragState& dragState, QObject* parent = nullptr);

    void setStageFiles(StageFiles stage) { stageFiles_ = std::move(stage); }

    bool hasDraft() const { return draftID_.has_value(); }
    QString draftIDText() const;
    QString countTitle() const;
    bool canImport() const;
    bool hasPhotos() const { return !images_.empty(); }
    DraftPhotoListModel* photos() { return &photos_; }
    const std::vector<SavedDraftImage>& images() const { return images_; }
    const std::optional<SavedDraftImage>& previewImage() const { return preview_; }
    QString previewImageID() const;
    QUrl previewImageURL() const;
    double previewRotationDegrees() const { return preview_ ? preview_->rotationDegrees : 0.0; }
    bool previewIsPrimary() const;
    QString previewCaption() const;
    bool isDropTargeted() const;

    /// "Import Photos": opens the file panel for this draft.
    Q_INVOKABLE void importPhotos();
    /// Files dropped on the drop box or the preview. False when nothing of
    /// the drop is an image file (the seller is told when files were dropped).
    Q_INVOKABLE bool dropFiles(const QList<QUrl>& urls);
    /// The shared drop highlight of the drop box and the preview.
    Q_INVOKABLE void setDropTargeted(bool targeted);
    /// A card starts being dragged.
    Q_INVOKABLE void beginPhotoDrag(const QString& imageID);
    /// A card dropped on another card (`targetImageID`) or on the grid (empty: to the end).
    Q_INVOKABLE void reorderPhoto(const QString& movingImageID, const QString& targetImageID);
    Q_INVOKABLE void rotatePhotoClockwise(const QString& imageID);
    /// Asks the main view's "Delete photo from draft?" confirmation.
    Q_INVOKABLE void requestPhotoRemoval(const QString& imageID);
    Q_INVOKABLE void choosePreview(const QString& imageID);
    /// The full-size viewer over every photo, opened on the one previewed.
    Q_INVOKABLE void openLightbox();

    /// Reads the shown draft's photos again; the detail's change calls it.
    void refresh();

signals:
    void changed();

private:
    std::optional<Uuid> chosenPreviewID() const;
    std::filesystem::path photoFolder() const;
    const SavedDraftImage* image(const QString& imageID) const;

    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    SavedDraftDetail& detail_;
    MainViewDragState& dragState_;
    StageFiles stageFiles_;
    std::optional<Uuid> draftID_;
    std::vector<SavedDraftImage> images_;
    std::optional<SavedDraftImage> preview_;
    DraftPhotoListModel photos_;
};

} // namespace quendral
