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
    /// Whether the card lies on a panel whose fill the window's backdrop
    /// draws, with nothing between (see BackdropFilledShape): only where
    /// the panel beneath says so too.
    property bool liesOnBackdrop: false

    Accessible.name: title
    Accessible.description: subtitle

    implicitWidth: stack.implicitWidth + 2 * FieldEditorRules.sectionShellPadding
    implicitHeight: stack.implicitHeight + 2 * FieldEditorRules.sectionShellPadding

    BackdropFilledShape {
        anchors.fill: parent
        liesOnBackdrop: shell.liesOnBackdrop
        fillStart: AppPalette.withOpacity(AppPalette.paper, 0.96)
        fillEnd: AppPalette.surfaceSoft
        inset: 11
        radius: 10
    }
    // The accent's border and the stroke's line just inside it, drawn as one.
    RoundedBox {
        objectName: "sectionCardStroke"
        anchors.fill: parent
        radius: 10
        borderWidth: 1
        borderColor: AppPalette.withOpacity(shell.accent, 0.22)
        hairlineColor: AppPalette.withOpacity(AppPalette.stroke, 0.6)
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
