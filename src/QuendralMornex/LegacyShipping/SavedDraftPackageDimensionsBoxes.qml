import QtQuick
import QuendralMornex

// Length x width x height, in the one unit the owner names (the draft's
// own, else the marketplace's).
Column {
    id: boxes

    property string unitLabel
    property string lengthText
    property string widthText
    property string heightText
    // Each box's stored number is refused: shown as it stands, outlined.
    property bool lengthRefused: false
    property bool widthRefused: false
    property bool heightRefused: false
    // What the upload says of the three while any is refused, under the boxes.
    property string refusal

    signal lengthEdited(string text)
    signal widthEdited(string text)
    signal heightEdited(string text)

    spacing: 4

    Row {
        id: dimensionRow
        spacing: 8

        SavedDraftMeasureTextBox {
            objectName: "lengthBox"
            anchors.verticalCenter: parent.verticalCenter
            text: boxes.lengthText
            unitLabel: boxes.unitLabel
            isRefused: boxes.lengthRefused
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
            isRefused: boxes.widthRefused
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
            isRefused: boxes.heightRefused
            onTextEdited: value => boxes.heightEdited(value)
        }
    }
    FieldRefusalNote {
        objectName: "packageDimensionsRefusal"
        width: dimensionRow.width
        refusal: boxes.lengthRefused || boxes.widthRefused || boxes.heightRefused ? boxes.refusal : ""
    }
}
