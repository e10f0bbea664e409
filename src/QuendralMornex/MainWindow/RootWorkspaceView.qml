import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The main window below the update banner, back to front: the backdrop; the
// workspace row (sidebar beside the hero bar and the main screen), disabled
// while a long operation owns it; the activity centre floating at the
// top-trailing corner; at most one progress or blocking overlay; and the
// Fill Blank Specifics photo chooser over a scrim. Only the row is ever
// disabled: the layers above stay usable.
Item {
    id: root

    property ContentView contentView
    readonly property WorkspaceNavigation navigation: contentView ? contentView.workspaceNavigation : null
    readonly property HeroBar heroBar: contentView ? contentView.heroBar : null
    readonly property RootWorkspace rootWorkspace: contentView ? contentView.rootWorkspace : null
    readonly property var density: ViewDensities.mainWindow
    readonly property bool showsActivityCenter: rootWorkspace ? rootWorkspace.showsActivityCenter : false
    readonly property bool showsPhotoChooser: rootWorkspace ? rootWorkspace.showsPhotoChooser : false
    // The activity centre's panel, placed here by its own view.
    property alias activityCenter: activityCenterSlot.data
    // The photo chooser's sheet, placed here by the live listings and draft views.
    property alias photoChooser: photoChooserSlot.data

    implicitWidth: density.minWindowWidth + 220
    implicitHeight: density.minWindowHeight

    AppBackdropView {
        anchors.fill: parent
    }

    RowLayout {
        id: workspaceRow
        objectName: "workspaceRow"
        anchors.fill: parent
        anchors.margins: root.density.rootPadding
        spacing: root.density.rootSpacing
        enabled: !(root.rootWorkspace && root.rootWorkspace.isWorkspaceDisabled)

        WorkspaceSidebar {
            objectName: "workspaceSidebar"
            Layout.preferredWidth: 248
            Layout.minimumWidth: 248
            Layout.maximumWidth: 248
            Layout.fillHeight: true
            navigation: root.navigation
            // Under an overlay that takes the window's clicks the tools are as dead as they look.
            toolsEnabled: !(blockingOverlay.shown && blockingOverlay.takesClicks)
        }

        ColumnLayout {
            objectName: "workspaceColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: root.density.rootSpacing

            HeroBarView {
                objectName: "heroBar"
                Layout.fillWidth: true
                heroBar: root.heroBar
                density: root.density
                screens: mainScreenContent
                // Live eBay listings workspace: its sync controls.
                sellerListingsControls: SellerListingsHeroControls { objectName: "sellerListingsHeroControls"; workspace: root.contentView ? root.contentView.sellerListingsWorkspace : null }
            }

            MainScreenContent {
                id: mainScreenContent
                objectName: "mainScreenContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                navigation: root.navigation
                contentView: root.contentView
                density: root.density
            }
        }
    }

    // Slides in from the trailing edge and fades.
    Item {
        id: activityCenterSlot
        objectName: "activityCenterSlot"
        z: 9
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: root.density.rootPadding + 88
        anchors.rightMargin: root.density.rootPadding
        width: childrenRect.width
        height: Math.min(childrenRect.height, root.height - anchors.topMargin - root.density.rootPadding)
        opacity: root.showsActivityCenter ? 1 : 0
        visible: opacity > 0
        transform: Translate {
            x: root.showsActivityCenter ? 0 : 48
            Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
        }
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }

    WorkspaceBlockingOverlay {
        id: blockingOverlay
        objectName: "workspaceOverlay"
        anchors.fill: parent
        z: root.rootWorkspace ? root.rootWorkspace.overlayStackingOrder : 10
        // The card of the run activity views (RunActivity/OverlayCard).
        card: root.contentView ? root.contentView.overlayCard : null
        readonly property bool shown: root.rootWorkspace !== null && root.rootWorkspace.overlayKind !== RootWorkspace.NoOverlay
        opacity: shown ? 1 : 0
        visible: opacity > 0 && (shown || !(card && card.leavesAtOnce))
        // Once its operation has ended it fades out without taking the clicks meant for the window;
        // a wait for draft saves goes at once, told as it ends.
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }

    Rectangle {
        objectName: "photoChooserScrim"
        anchors.fill: parent
        z: 20
        color: AppPalette.withOpacity("black", 0.28)
        opacity: root.showsPhotoChooser ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }

        // The chooser is modal: nothing under the scrim takes a click.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
    }

    Item {
        id: photoChooserSlot
        objectName: "photoChooserSlot"
        z: 21
        anchors.fill: parent
        anchors.margins: 28
        opacity: root.showsPhotoChooser ? 1 : 0
        scale: root.showsPhotoChooser ? 1 : 0.97
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
        Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }
}
