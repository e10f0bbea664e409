import QtQuick
import QuendralMornex

// The highlight over a draft gallery's file drop targets while image files are
// dragged over them: a tinted, dashed frame with "Drop photos to import".
// It takes no clicks or drops itself.
Item {
    id: highlight

    Canvas {
        id: frame
        anchors.fill: parent
        anchors.margins: 1
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const radius = 10
            context.beginPath()
            context.roundedRect(1, 1, width - 2, height - 2, radius, radius)
            context.fillStyle = AppPalette.withOpacity(AppPalette.accent, 0.08)
            context.fill()
            context.setLineDash([8 / 2, 6 / 2])
            context.lineWidth = 2
            context.strokeStyle = AppPalette.withOpacity(AppPalette.accent, 0.62)
            context.stroke()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 6
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppSymbols.glyph("square.and.arrow.down.on.square.fill")
            textFormat: Text.PlainText
            font: AppSymbols.font(20)
            color: AppPalette.accent
        }
        Text {
            objectName: "savedDraftDropHighlightText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Drop photos to import"
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.accent
        }
    }
}
