#pragma once
// The main window's root layout decisions: whether the workspace row is
// disabled while a long operation owns it, which one progress or blocking
// overlay lies over it, and whether the activity centre and the photo chooser
// show. Its rules are RootWorkspaceRules.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "QuendralWorkflowCore/WorkspaceNavigation/RootWorkspaceRules.h"

namespace quendral {

class AppStore;
class MainViewState;

class RootWorkspace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its root layout.")

    Q_PROPERTY(bool isWorkspaceDisabled READ isWorkspaceDisabled NOTIFY changed)
    Q_PROPERTY(int overlayKind READ overlayKindValue NOTIFY changed)
    /// The publish's, the category change's or the blocking lock's title.
    Q_PROPERTY(QString overlayTitle READ overlayTitle NOTIFY changed)
    Q_PROPERTY(int overlayStackingOrder READ overlayStackingOrder NOTIFY changed)
    /// The blocking overlay's lock, while it can still be cancelled; empty otherwise.
    Q_PROPERTY(QString cancelableOverlayOperationID READ cancelableOverlayOperationID NOTIFY changed)
    Q_PROPERTY(bool showsActivityCenter READ showsActivityCenter NOTIFY changed)
    Q_PROPERTY(bool showsPhotoChooser READ showsPhotoChooser NOTIFY changed)

public:
    enum Overlay {
        NoOverlay,
        DraftPublishOverlay,
        DraftCategoryChangeOverlay,
        DraftPoolHydrationOverlay,
        BlockingOverlay
    };
    Q_ENUM(Overlay)

    /// `store` and `viewState` outlive the object.
    RootWorkspace(AppStore& store, MainViewState& viewState, QObject* parent = nullptr);

    RootWorkspaceRules::RootWorkspaceState state() const;
    bool isWorkspaceDisabled() const;
    RootWorkspaceRules::WorkspaceOverlay overlay() const;

    int overlayKindValue() const;
    QString overlayTitle() const;
    int overlayStackingOrder() const;
    QString cancelableOverlayOperationID() const;
    bool showsActivityCenter() const;
    bool showsPhotoChooser() const;

signals:
    void changed();

private:
    AppStore& store_;
    MainViewState& viewState_;
};

} // namespace quendral
