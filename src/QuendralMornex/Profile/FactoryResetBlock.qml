import QtQuick
import QtQuick.Controls
import QuendralMornex

// "Start from scratch": what a factory reset clears, its button (busy while
// the reset runs, unavailable while any operation runs) and why it waits.
Column {
    id: block

    property ProfileSheet sheet

    spacing: 8

    Text {
        text: "Start from scratch on this computer"
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 12)
        color: AppPalette.ink
    }
    Text {
        width: block.width
        text: block.sheet ? block.sheet.factoryResetDescription : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.regular, 11)
        color: AppPalette.mutedInk
    }
    ProfileSymbolButton {
        objectName: "clearAllAppDataButton"
        pillStyle: AppButtonStyle.danger
        busy: block.sheet !== null && block.sheet.isPerformingFactoryReset
        busyText: "Clearing..."
        enabled: block.sheet !== null && !block.sheet.isFactoryResetUnavailable
        symbol: "trash"
        text: "Clear All App Data"
        onClicked: block.sheet.requestFactoryReset()
    }
    Text {
        objectName: "factoryResetAvailabilityNote"
        visible: text.length > 0
        width: block.width
        text: block.sheet ? block.sheet.factoryResetAvailabilityNote : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.regular, 10)
        color: AppPalette.mutedInk
    }
}
