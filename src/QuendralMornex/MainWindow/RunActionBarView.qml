import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The row of buttons at the top of a workflow's run workspace. What shows,
// and whether it is enabled, comes from the RunActionBar backend; a press
// goes back to it; the provider menu is the shared runtime menu.
Item {
    id: view

    property RunActionBar bar: null
    property LLMProviderChoice providerChoice: null

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Repeater {
            model: view.bar ? view.bar.leadingButtons : []

            RunActionBarButton {
                required property var modelData
                objectName: "runAction_" + modelData.key
                text: modelData.text
                symbol: modelData.symbol
                pillStyle: modelData.style
                enabled: modelData.enabled
                onClicked: view.bar.trigger(modelData.key)
            }
        }

        Item {
            Layout.fillWidth: true
        }

        // The next run's provider: the same runtime menu as every other place that picks it;
        // the bar decides whether it shows and is enabled.
        RuntimeLLMProviderMenu {
            objectName: "runAction_providerMenu"
            visible: view.bar !== null && view.bar.showsProviderMenu
            enabled: view.bar !== null && view.bar.isProviderMenuEnabled && view.providerChoice !== null
            choice: view.providerChoice
        }

        Repeater {
            model: view.bar ? view.bar.trailingButtons : []

            RunActionBarButton {
                required property var modelData
                objectName: "runAction_" + modelData.key
                text: modelData.text
                symbol: modelData.symbol
                pillStyle: modelData.style
                enabled: modelData.enabled
                onClicked: view.bar.trigger(modelData.key)
            }
        }
    }
}
