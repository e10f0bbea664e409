import QtQuick
import QtQuick.Layouts
import QuendralMornex

// What an empty workflow that has not been set up shows: a button that opens
// its run setup and one that opens the template picker, centred.
Item {
    id: landing

    property WorkspaceNavigation navigation

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 18

        WorkflowSetupLaunchButton {
            objectName: "landingLaunchButton"
            Layout.alignment: Qt.AlignHCenter
            text: landing.navigation ? landing.navigation.launchButtonTitle : ""
            systemImage: landing.navigation ? landing.navigation.launchButtonSymbol : ""
            isPrimary: true
            enabled: landing.navigation ? landing.navigation.canOpenRunSetup : false
            onClicked: landing.navigation.openRunSetupFromLanding()
        }
        WorkflowSetupLaunchButton {
            objectName: "landingTemplateButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Use Template"
            systemImage: "bookmark.fill"
            enabled: landing.navigation ? landing.navigation.canOpenRunSetup : false
            onClicked: landing.navigation.showRunSetupTemplatePicker()
        }
    }
}
