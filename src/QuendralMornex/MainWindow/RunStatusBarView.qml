import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The status capsules under the run workspace's action bar: what the
// workspace is doing or has just done, and the run's warning. Texts come
// from the run and are shown verbatim.
Item {
    id: view

    property RunStatusBar bar: null

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    component StatusCapsule: Rectangle {
        id: capsule

        property string text
        property string symbol
        property color tint: AppPalette.ink

        implicitWidth: label.implicitWidth + 20
        implicitHeight: label.implicitHeight + 12
        radius: height / 2
        color: AppPalette.withOpacity(tint, 0.12)
        border.width: 1
        border.color: AppPalette.withOpacity(tint, 0.18)

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 5

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph(capsule.symbol)
                textFormat: Text.PlainText
                font: AppSymbols.font(12)
                color: capsule.tint
            }

            Text {
                objectName: "capsuleText"
                anchors.verticalCenter: parent.verticalCenter
                text: capsule.text
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: capsule.tint
            }
        }
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        StatusCapsule {
            objectName: "activityCapsule"
            visible: view.bar !== null && view.bar.hasActivityCapsule
            text: view.bar ? view.bar.activityText : ""
            symbol: view.bar ? view.bar.activitySymbol : ""
            tint: view.bar ? view.bar.activityTint : AppPalette.ink
        }

        StatusCapsule {
            objectName: "warningCapsule"
            visible: view.bar !== null && view.bar.hasWarningCapsule
            text: view.bar ? view.bar.warningText : ""
            symbol: view.bar ? view.bar.warningSymbol : ""
            tint: view.bar ? view.bar.warningTint : AppPalette.warning
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
