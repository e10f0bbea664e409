import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The row of buttons at the top of a workflow's run workspace. What shows,
// and whether it is enabled, comes from the RunActionBar backend; a press
// goes back to it.
Item {
    id: view

    property RunActionBar bar: null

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

        RunActionBarButton {
            id: providerButton
            objectName: "runAction_providerMenu"
            visible: view.bar !== null && view.bar.showsProviderMenu
            enabled: view.bar !== null && view.bar.isProviderMenuEnabled
            text: view.bar ? view.bar.providerMenuLabel : ""
            symbol: "cpu"
            pillStyle: AppButtonStyle.secondary
            onClicked: providerMenu.popup(providerButton, 0, providerButton.height + 4)

            Menu {
                id: providerMenu
                objectName: "providerMenu"

                Instantiator {
                    model: view.bar ? view.bar.providerOptions : []
                    delegate: MenuItem {
                        required property var modelData
                        objectName: "providerOption_" + modelData.provider
                        text: AppSymbols.glyph(modelData.symbol) + "  " + modelData.label
                        onTriggered: view.bar.chooseProvider(modelData.provider)
                    }
                    onObjectAdded: (index, object) => providerMenu.insertItem(index, object)
                    onObjectRemoved: (index, object) => providerMenu.removeItem(object)
                }
            }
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
