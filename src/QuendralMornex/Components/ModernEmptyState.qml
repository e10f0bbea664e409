import QtQuick
import QuendralMornex

// The placeholder panel of an empty list or pane: a round badge with a
// symbol, a title and a line or two of explanation on a soft card that fills
// the space it is given.
Rectangle {
    id: panel

    property string title
    property string systemImage
    property string description
    // Carried for the views that hand it on; the panel looks the same for any.
    property viewDensity density: ViewDensities.mainWindow

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 24
    radius: 12
    border.width: 1
    border.color: AppPalette.line
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: AppPalette.withOpacity(AppPalette.paper, 0.82) }
        GradientStop { position: 1; color: AppPalette.surfaceSoft }
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(implicitWidthOfTexts, panel.width - 24)
        spacing: 8

        // The description's own one-line width, laid out as the shown text
        // lays it out (a font metric's advance can fall a fraction short of
        // it, and the last word would wrap onto a line of its own).
        readonly property real implicitWidthOfTexts: Math.max(42, titleText.implicitWidth,
                                                              Math.ceil(descriptionLine.implicitWidth))

        Rectangle {
            objectName: "emptyStateBadge"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 42
            height: 42
            radius: 21
            gradient: Gradient {
                GradientStop { position: 0; color: AppPalette.withOpacity(AppPalette.mint, 0.92) }
                GradientStop { position: 1; color: AppPalette.withOpacity(AppPalette.green, 0.14) }
            }

            Text {
                anchors.centerIn: parent
                text: AppSymbols.glyph(panel.systemImage)
                textFormat: Text.PlainText
                font: AppSymbols.font(18)
                color: AppPalette.accent
            }
        }

        Text {
            id: titleText
            objectName: "emptyStateTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 14)
            color: AppPalette.ink
        }

        Text {
            id: descriptionLine
            visible: false
            text: panel.description
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.regular, 11)
        }

        Text {
            objectName: "emptyStateDescription"
            width: parent.width
            text: panel.description
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.regular, 11)
            color: AppPalette.mutedInk
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
