import QtQuick
import QuendralMornex

// Length x width x height, in the one unit the owner names (the draft's
// own, else the marketplace's).
Row {
    id: boxes

    property string unitLabel
    property string lengthText
    property string widthText
    property string heightText

    signal lengthEdited(string text)
    signal widthEdited(string text)
    signal heightEdited(string text)

    spacing: 8

    SavedDraftMeasureTextBox {
        objectName: "lengthBox"
        anchors.verticalCenter: parent.verticalCenter
        text: boxes.lengthText
        unitLabel: boxes.unitLabel
        onTextEdited: value => boxes.lengthEdited(value)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "x"
        font: AppFonts.font(AppFonts.demiBold, 18)
        color: AppPalette.ink
    }
    SavedDraftMeasureTextBox {
        objectName: "widthBox"
        anchors.verticalCenter: parent.verticalCenter
        text: boxes.widthText
        unitLabel: boxes.unitLabel
        onTextEdited: value => boxes.widthEdited(value)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "x"
        font: AppFonts.font(AppFonts.demiBold, 18)
        color: AppPalette.ink
    }
    SavedDraftMeasureTextBox {
        objectName: "heightBox"
        anchors.verticalCenter: parent.verticalCenter
        text: boxes.heightText
        unitLabel: boxes.unitLabel
        onTextEdited: value => boxes.heightEdited(value)
    }
}
