import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The package dimensions row: the header and length, width and height in one
// unit, separated by "x". Off, the boxes stay visible, greyed and inert.
ColumnLayout {
    id: row

    property MassUpdateSheet sheet
    property string title
    property bool isEnabled: false
    property string lengthText
    property string widthText
    property string heightText
    property string unitLabel

    signal enableToggled()
    signal lengthWritten(string text)
    signal widthWritten(string text)
    signal heightWritten(string text)

    spacing: 5

    component Separator: Text {
        text: "x"
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 14)
        color: AppPalette.mutedInk
    }

    MassUpdateRowHeader {
        Layout.fillWidth: true
        title: row.title
        isEnabled: row.isEnabled
        onEnableToggled: row.enableToggled()
    }
    RowLayout {
        Layout.leftMargin: 24
        spacing: 8

        MassUpdateMeasurementBox {
            name: row.title + ":length"
            sheet: row.sheet
            isEnabled: row.isEnabled
            text: row.lengthText
            unitLabel: row.unitLabel
            onWritten: text => row.lengthWritten(text)
        }
        Separator {}
        MassUpdateMeasurementBox {
            name: row.title + ":width"
            sheet: row.sheet
            isEnabled: row.isEnabled
            text: row.widthText
            unitLabel: row.unitLabel
            onWritten: text => row.widthWritten(text)
        }
        Separator {}
        MassUpdateMeasurementBox {
            name: row.title + ":height"
            sheet: row.sheet
            isEnabled: row.isEnabled
            text: row.heightText
            unitLabel: row.unitLabel
            onWritten: text => row.heightWritten(text)
        }
    }
}
