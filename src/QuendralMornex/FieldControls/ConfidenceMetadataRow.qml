import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A metadata row whose value is a badge grading an AI-reported confidence.
RowLayout {
    id: row

    property string title
    property string value
    property string helpText: FieldEditorRules.identificationConfidenceHelpText
    readonly property var presentation: FieldEditorRules.confidence(value)

    spacing: 8

    Text {
        Layout.preferredWidth: 177.5
        Layout.alignment: Qt.AlignTop
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.mutedInk
    }
    Rectangle {
        id: badge
        objectName: "confidenceBadge"
        Layout.alignment: Qt.AlignTop | Qt.AlignLeft
        implicitWidth: badgeText.implicitWidth + 20
        implicitHeight: badgeText.implicitHeight + 8
        radius: height / 2
        color: AppPalette.withOpacity(row.presentation.tint, 0.12)
        border.width: 1
        border.color: AppPalette.withOpacity(row.presentation.tint, 0.2)

        Accessible.role: Accessible.StaticText
        Accessible.name: row.title + ": " + row.presentation.accessibilityText

        Text {
            id: badgeText
            objectName: "confidenceText"
            anchors.centerIn: parent
            text: row.presentation.displayText
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 10)
            color: row.presentation.tint
        }
        HoverHandler { id: hover }
        AppToolTip { shown: hover.hovered; text: row.helpText; delay: 600 }
    }
    Item { Layout.fillWidth: true }
}
