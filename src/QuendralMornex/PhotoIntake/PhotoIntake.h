#pragma once
// The run workspace's photo intake as the views see it: which panel fills the
// workspace, the photo library and the group rows with their cards, the drags
// that start there and the drops that end there, and the fixed-count
// workspace's two phases with their bars and warnings. The rules are
// PhotoIntakeRules; every change goes through the store's photo and row
// operations or the main view's state, and this object keeps nothing of
// its own beyond its list models.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PhotoIntake/PhotoIntakeModels.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"

namespace quendral {

class AppStore;
class MainViewState;

class PhotoIntake : public RowPhotosSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its photo intake.")

    /// A Panel value.
    Q_PROPERTY(int panel READ panel NOTIFY changed)
    Q_PROPERTY(quendral::PhotoLibraryModel* library READ library CONSTANT)
    Q_PROPERTY(quendral::GroupRowsModel* rows READ rows CONSTANT)
    /// The window's drag state and the store's moves, for the rows' drop targets.
    Q_PROPERTY(quendral::MainViewDragState* dragState READ dragState CONSTANT)
    Q_PROPERTY(quendral::PhotoDropActions* dropActions READ dropActions CONSTANT)
    /// A run holds the workspace, while it prepares too: the cards offer no editing.
    Q_PROPERTY(bool isRunningRows READ isRunningRows NOTIFY changed)
    Q_PROPERTY(bool isPoolFileDropTargeted READ isPoolFileDropTargeted NOTIFY changed)
    Q_PROPERTY(bool isSingleExpandMode READ isSingleExpandMode NOTIFY changed)
    Q_PROPERTY(double libraryMinimumHeight READ libraryMinimumHeight CONSTANT)
    Q_PROPERTY(double libraryIdealHeight READ libraryIdealHeight CONSTANT)
    Q_PROPERTY(double rowsMinimumHeight READ rowsMinimumHeight CONSTANT)
    /// {title, systemImage, description}.
    Q_PROPERTY(QVariantMap libraryEmptyState READ libraryEmptyState CONSTANT)
    Q_PROPERTY(QString rowsTitle READ rowsTitle NOTIFY changed)
    Q_PROPERTY(QVariantMap rowsEmptyState READ rowsEmptyState NOTIFY changed)
    /// "draftBuilder" or "fastID", for the result tags.
    Q_PROPERTY(QString workflowStyle READ workflowStyle NOTIFY changed)

    // The fixed-count workspace.
    Q_PROPERTY(bool isFixedCountIntakeActive READ isFixedCountIntakeActive NOTIFY changed)
    /// Each button as {action (a FixedCountAction value), text, symbol, style, enabled, afterSpacer}.
    Q_PROPERTY(QVariantList fixedCountIntakeButtons READ fixedCountIntakeButtons NOTIFY changed)
    Q_PROPERTY(QVariantList fixedCountReviewButtons READ fixedCountReviewButtons NOTIFY changed)
    Q_PROPERTY(QString fixedCountIntakeSubtitle READ fixedCountIntakeSubtitle NOTIFY changed)
    /// Empty while the library can be built.
    Q_PROPERTY(QString fixedCountIntakeWarning READ fixedCountIntakeWarning NOTIFY changed)
    Q_PROPERTY(QVariantMap fixedCountIntakeEmptyState READ fixedCountIntakeEmptyState NOTIFY changed)
    Q_PROPERTY(QString fixedCountReviewSubtitle READ fixedCountReviewSubtitle NOTIFY changed)
    /// Empty while a run can start.
    Q_PROPERTY(QString fixedCountReviewWarning READ fixedCountReviewWarning NOTIFY changed)
    Q_PROPERTY(QVariantMap fixedCountReviewEmptyState READ fixedCountReviewEmptyState CONSTANT)
    /// Each built group as {rowID, groupTag, photoCountTag}, in build order.
    Q_PROPERTY(QVariantList fixedCountBuiltRows READ fixedCountBuiltRows NOTIFY changed)

public:
    enum Panel { FastIDResults, PostRunDraftQueue, RowsOnly, LibraryAndRows };
    Q_ENUM(Panel)
    enum FixedCountAction {
        ImportPhotos,
        DeleteSelected,
        EmptyLibrary,
        BuildGroups,
        Reset,
        BackToLibrary,
        ProviderMenu,
        Run,
    };
    Q_ENUM(FixedCountAction)

    struct Wiring {
        /// The workflow on screen.
        std::function<RunPresetID()> selectedWorkflowPresetID;
        std::function<bool()> shouldShowPostRunListingWorkspace;
        /// The main view's workspace reset (the Reset buttons).
        std::function<void()> resetWorkspaceToMainScreen;
        /// Files dropped from outside the program, with the drop's image data
        /// by MIME type: whether the drop was taken. Empty: refused.
        std::function<bool(const QList<QUrl>& urls, const QVariantMap& imageDataByFormat)> importDroppedFiles;
        /// Whether files from outside may be dropped now (not during a run).
        std::function<bool()> canAcceptFileDrop;
    };

    /// `viewState`, `store` and `dragState` outlive the intake.
    PhotoIntake(MainViewState& viewState, AppStore& store, MainViewDragState& dragState, Wiring wiring = {},
                QObject* parent = nullptr);

    void setWiring(Wiring wiring);
    AppStore& store() const { return store_; }
    const PhotoLibraryStore& photoLibrary() const override;
    const std::filesystem::path& photoFolder() const override;
    MainViewState& viewState() const { return viewState_; }

    int panel() const;
    PhotoLibraryModel* library() const { return library_; }
    GroupRowsModel* rows() const { return rows_; }
    MainViewDragState* dragState() const { return &dragState_; }
    PhotoDropActions* dropActions() const { return dropActions_; }
    bool isRunningRows() const;
    bool isPoolFileDropTargeted() const;
    bool isSingleExpandMode() const;
    double libraryMinimumHeight() const;
    double libraryIdealHeight() const;
    double rowsMinimumHeight() const;
    /// The library's minimum and ideal heights where the two cards share `sharedHeight`.
    Q_INVOKABLE double libraryMinimumHeightIn(double sharedHeight) const;
    Q_INVOKABLE double libraryIdealHeightIn(double sharedHeight) const;
    QVariantMap libraryEmptyState() const;
    QString rowsTitle() const;
    QVariantMap rowsEmptyState() const;
    QString workflowStyle() const;
    bool isFixedCountIntakeActive() const;
    QVariantList fixedCountIntakeButtons() const;
    QVariantList fixedCountReviewButtons() const;
    QString fixedCountIntakeSubtitle() const;
    QString fixedCountIntakeWarning() const;
    QVariantMap fixedCountIntakeEmptyState() const;
    QString fixedCountReviewSubtitle() const;
    QString fixedCountReviewWarning() const;
    QVariantMap fixedCountReviewEmptyState() const;
    QVariantList fixedCountBuiltRows() const;

    // The photo library.
    /// A click on a library photo.
    Q_INVOKABLE void toggleLibrarySelection(const QString& imageID);
    /// A library photo's drag starts: it carries the selection or the photo alone.
    /// Returns the first carried id, the drag's text.
    Q_INVOKABLE QString beginLibraryDrag(const QString& imageID);
    /// Whether the library takes the drag that enters it: a photo drag of
    /// this window, or files from outside while they may be dropped.
    Q_INVOKABLE bool acceptsLibraryDrag() const;
    /// Drops on the library: photos dragged out of a group return; files (or
    /// image data by MIME type) from outside are imported. True when taken.
    Q_INVOKABLE bool dropOnLibrary(const QList<QUrl>& urls, const QVariantMap& imageDataByFormat = {});
    Q_INVOKABLE void setPoolFileDropTargeted(bool targeted);

    // The group rows.
    Q_INVOKABLE void toggleRowPhotoSelection(const QString& rowID, const QString& imageID);
    /// A group photo's drag starts; returns the first carried id.
    Q_INVOKABLE QString beginRowPhotoDrag(const QString& rowID, const QString& imageID);
    /// A group's handle starts a drag; returns the drag's link.
    Q_INVOKABLE QString beginRowDrag(const QString& rowID);
    /// A drag of this window ended, dropped anywhere or nowhere.
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void toggleRowExpansion(const QString& rowID);
    Q_INVOKABLE void setRowNote(const QString& rowID, const QString& note);
    Q_INVOKABLE void removeSelectedFromRow(const QString& rowID);
    Q_INVOKABLE void removeRow(const QString& rowID);

    // The fixed-count workspace.
    Q_INVOKABLE void triggerFixedCount(int action);
    Q_INVOKABLE void removeBuiltRow(const QString& rowID);

    /// The main view's state or the store changed something the views show.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    RunPresetID presetID() const;
    bool showsPostRun() const;

    MainViewState& viewState_;
    AppStore& store_;
    MainViewDragState& dragState_;
    Wiring wiring_;
    PhotoLibraryModel* library_ = nullptr;
    GroupRowsModel* rows_ = nullptr;
    PhotoDropActions* dropActions_ = nullptr;
};

} // namespace quendral
