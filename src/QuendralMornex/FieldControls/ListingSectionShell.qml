import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The card of one editor section: a short accent bar, the title in capitals in
// the accent colour, then the section's own content (the default property).
// With fillWidth false the card is as wide as its content needs.
Item {
    id: shell

    property string title
    // The callers' sentence about the section: read out by assistive
    // technologies, not drawn, so the card stays as wide as its content.
    property string subtitle
    property color accent: AppPalette.accent
    property bool fillWidth: true
    // The content is laid out by the card's own column, under the title, not
    // by a column nested in it: a card made in steps (by an asynchronous
    // Loader) can see a frame between the two columns' completions, and a
    // nested column whose content changes then misses that change and every
    // later one, leaving the card short of its content for good.
    default property alias content: stack.data

    Accessible.name: title
    Accessible.description: subtitle

    implicitWidth: stack.implicitWidth + 2 * FieldEditorRules.sectionShellPadding
    implicitHeight: stack.implicitHeight + 2 * FieldEditorRules.sectionShellPadding

    Rectangle {
        anchors.fill: parent
        radius: 10
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: AppPalette.withOpacity(AppPalette.paper, 0.96) }
            GradientStop { position: 1; color: AppPalette.surfaceSoft }
        }
        border.width: 1
        border.color: AppPalette.withOpacity(shell.accent, 0.22)
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: 9
        color: "transparent"
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.stroke, 0.6)
    }

    ColumnLayout {
        id: stack
        x: FieldEditorRules.sectionShellPadding
        y: FieldEditorRules.sectionShellPadding
        width: shell.fillWidth ? shell.width - 2 * FieldEditorRules.sectionShellPadding : implicitWidth
        spacing: 8

        Rectangle {
            objectName: "sectionAccentBar"
            Layout.preferredWidth: 60
            Layout.preferredHeight: 3
            radius: 1.5
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppPalette.withOpacity(shell.accent, 0.85) }
                GradientStop { position: 1; color: AppPalette.withOpacity(shell.accent, 0.22) }
            }
        }
        Text {
            objectName: "sectionTitle"
            text: FieldEditorRules.upperCased(shell.title)
            textFormat: Text.PlainText
            font.family: AppFonts.font(AppFonts.demiBold, 11).family
            font.weight: AppFonts.font(AppFonts.demiBold, 11).weight
            font.pixelSize: AppFonts.font(AppFonts.demiBold, 11).pixelSize
            font.letterSpacing: 0.7
            color: shell.accent
        }
    }
}
