import QtQuick
import QtQuick.Layouts
import QuendralMornex

// One number of a package row with its unit caption; greyed and inert while
// the row is off, its number kept.
MassUpdateEntryBox {
    id: box

    property MassUpdateSheet sheet
    property string text
    property string unitLabel
    /// Names the box for the scene tests.
    property string name

    signal written(string text)

    implicitWidth: 140
    implicitHeight: number.implicitHeight + 15

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        MassUpdateTypedInput {
            id: number
            objectName: "massUpdateNumber:" + box.name
            Layout.fillWidth: true
            sheet: box.sheet
            enabled: box.isEnabled
            storedText: box.text
            keepsTypedAmount: true
            font: AppFonts.font(AppFonts.regular, 10)
            onWritten: text => box.written(text)
        }
        Text {
            objectName: "massUpdateUnit:" + box.name
            text: box.unitLabel
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 10)
            color: AppPalette.mutedInk
        }
    }
}
