import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The one-line readiness verdict of a draft's edit action bar; `issues` are the
// readiness issue texts, of which only the count is shown.
RowLayout {
    id: summary

    property var issues: []
    readonly property var presentation: FieldEditorRules.readinessSummary(issues)

    spacing: 8

    Rectangle {
        objectName: "readinessDot"
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: summary.presentation.tint
    }
    Text {
        objectName: "readinessHeadline"
        text: summary.presentation.headline
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 11)
        color: summary.presentation.tint
    }
    Text {
        objectName: "readinessDetail"
        Layout.fillWidth: true
        text: summary.presentation.detail
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
