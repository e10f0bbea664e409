import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The hero bar's bell: how many operations run or need attention, with the
// activity summary; white on the green gradient while the panel is open.
AbstractButton {
    id: button

    property string systemImage: "bell"
    property string summaryText
    property string countText
    property bool isOpen: false
    readonly property color foreground: isOpen ? "white" : AppPalette.ink

    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 9
    bottomPadding: 9
    Accessible.name: "Activity"

    contentItem: RowLayout {
        spacing: 8

        Text {
            objectName: "activitySymbol"
            text: AppSymbols.glyph(button.systemImage)
            font: AppSymbols.font(12)
            color: button.foreground
        }
        Column {
            spacing: 1

            Text {
                text: "Activity"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 11)
                color: button.foreground
            }
            Text {
                objectName: "activitySummary"
                text: button.summaryText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: button.foreground
                opacity: 0.84
            }
        }
        Rectangle {
            objectName: "activityCount"
            visible: button.countText.length > 0
            implicitWidth: countLabel.implicitWidth + 14
            implicitHeight: countLabel.implicitHeight + 8
            radius: height / 2
            color: AppPalette.withOpacity("white", button.isOpen ? 0.2 : 0.14)

            Text {
                id: countLabel
                anchors.centerIn: parent
                text: button.countText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 10)
                color: button.foreground
            }
        }
    }

    background: Rectangle {
        radius: 10
        color: AppPalette.surface
        gradient: button.isOpen ? openGradient : null
        border.width: 1
        border.color: button.isOpen ? AppPalette.withOpacity("white", 0.16) : AppPalette.stroke

        Gradient {
            id: openGradient
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: AppPalette.selectedStart }
            GradientStop { position: 1; color: AppPalette.selectedEnd }
        }
    }
}
