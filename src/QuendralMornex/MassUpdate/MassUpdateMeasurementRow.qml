import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The package weight row: the header and, in line with the title, the
// weight in the larger and in the smaller unit. Off, the boxes stay visible,
// greyed and inert.
ColumnLayout {
    id: row

    property MassUpdateSheet sheet
    property string title
    property bool isEnabled: false
    property string primaryText
    property string secondaryText
    property string primaryLabel
    property string secondaryLabel

    signal enableToggled()
    signal primaryWritten(string text)
    signal secondaryWritten(string text)

    spacing: 5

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
            name: row.title + ":primary"
            sheet: row.sheet
            isEnabled: row.isEnabled
            text: row.primaryText
            unitLabel: row.primaryLabel
            onWritten: text => row.primaryWritten(text)
        }
        MassUpdateMeasurementBox {
            name: row.title + ":secondary"
            sheet: row.sheet
            isEnabled: row.isEnabled
            text: row.secondaryText
            unitLabel: row.secondaryLabel
            onWritten: text => row.secondaryWritten(text)
        }
    }
}
