import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The main window's content: the update banner, while a release is on offer,
// above the main view. Checks for updates once when it is shown.
Item {
    id: root

    required property ContentView contentView
    property AppUpdateController updateController
    readonly property bool showsBanner: updateController ? updateController.shouldShowUpdateBanner : false

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: bannerSlot
            objectName: "bannerSlot"
            Layout.fillWidth: true
            Layout.preferredHeight: root.showsBanner ? banner.implicitHeight : 0
            clip: true

            Behavior on Layout.preferredHeight {
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }

            AppUpdateAvailableBanner {
                id: banner
                objectName: "updateBanner"
                width: parent.width
                updateController: root.updateController
                // Slides in from the top edge with a fade.
                y: root.showsBanner ? 0 : -height
                opacity: root.showsBanner ? 1 : 0

                Behavior on y {
                    NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
                }
                Behavior on opacity {
                    NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
                }
            }
        }

        ContentViewBody {
            objectName: "contentView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentView: root.contentView
        }
    }

    // Profile sheet: its footer shows this update controller's state.
    Binding {
        target: root.contentView ? root.contentView.profileSheet.updates : null
        property: "updateController"
        value: root.updateController
    }

    Component.onCompleted: {
        if (updateController)
            updateController.checkAutomaticallyIfDue()
    }
}
