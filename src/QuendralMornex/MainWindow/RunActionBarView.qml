import QtQuick
import QuendralMornex

// The row of buttons at the top of a workflow's run workspace. What shows,
// and whether it is enabled, comes from the RunActionBar backend; a press
// goes back to it; the provider menu is the shared runtime menu. The setup
// and intake buttons lead, the provider menu and the run buttons trail.
// Where both groups do not fit on one line the trailing group takes a line
// of its own below, at the trailing edge, and each group wraps as it must:
// the run button never lies past the window's edge. The buttons are the
// bar's own rows: the bar announces a change whenever the run moves on, and
// the buttons at the places the new list shares with the old one stay.
Item {
    id: view

    property RunActionBar bar: null
    property LLMProviderChoice providerChoice: null

    readonly property real spacing: 10
    readonly property bool fitsOneLine: leading.implicitWidth + spacing + trailing.implicitWidth <= width

    implicitWidth: leading.implicitWidth + spacing + trailing.implicitWidth
    implicitHeight: fitsOneLine ? Math.max(leading.implicitHeight, trailing.implicitHeight)
                                : leading.implicitHeight + (leading.implicitHeight > 0 ? spacing : 0)
                                  + trailing.implicitHeight

    DraftRibbonFlowLayout {
        id: leading
        objectName: "runActionLeadingGroup"
        x: 0
        y: view.fitsOneLine ? (view.height - implicitHeight) / 2 : 0
        width: view.fitsOneLine ? implicitWidth : view.width
        spacing: view.spacing
        rowSpacing: view.spacing

        Repeater {
            model: view.bar ? view.bar.leadingButtonRows : null

            RunActionBarButton {
                required property var model
                readonly property var modelData: model.entry
                objectName: "runAction_" + modelData.key
                text: modelData.text
                symbol: modelData.symbol
                pillStyle: modelData.style
                enabled: modelData.enabled
                onClicked: view.bar.trigger(modelData.key)
            }
        }
    }

    DraftRibbonFlowLayout {
        id: trailing
        objectName: "runActionTrailingGroup"
        width: Math.min(implicitWidth, view.width)
        x: view.width - width
        y: view.fitsOneLine ? (view.height - implicitHeight) / 2
                            : leading.implicitHeight + (leading.implicitHeight > 0 ? view.spacing : 0)
        spacing: view.spacing
        rowSpacing: view.spacing

        // The next run's provider: the same runtime menu as every other place that picks it;
        // the bar decides whether it shows and is enabled.
        RuntimeLLMProviderMenu {
            objectName: "runAction_providerMenu"
            visible: view.bar !== null && view.bar.showsProviderMenu
            enabled: view.bar !== null && view.bar.isProviderMenuEnabled && view.providerChoice !== null
            choice: view.providerChoice
        }

        Repeater {
            model: view.bar ? view.bar.trailingButtonRows : null

            RunActionBarButton {
                required property var model
                readonly property var modelData: model.entry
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
