import QtQuick
import QuendralMornex

// The business-policy warning over the live listing editor: the badge, the
// headline in the warning's tint (danger or warning) and the body in muted
// ink, in the raised ribbon panel. The body decides whether there is one and
// words it.
DraftWorkspaceRibbonShell {
    id: panel

    property ActiveListingEditBody body
    readonly property color tint: body && body.warningIsDanger ? AppPalette.danger : AppPalette.warning

    Column {
        width: panel.width - 20
        spacing: 8

        DraftRibbonBadge {
            objectName: "policyWarningBadge"
            text: panel.body ? panel.body.warningBadgeText : ""
            systemImage: "exclamationmark.triangle.fill"
            tint: panel.tint
            width: Math.min(implicitWidth, parent.width)
        }
        Text {
            objectName: "policyWarningHeadline"
            width: parent.width
            text: panel.body ? panel.body.warningHeadline : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.demiBold, 10)
            color: panel.tint
        }
        Text {
            objectName: "policyWarningBody"
            width: parent.width
            text: panel.body ? panel.body.warningBody : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }
}
