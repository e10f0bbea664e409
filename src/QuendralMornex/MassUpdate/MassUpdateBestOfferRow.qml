import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The best offer row: the "Best offer" switch, a help line and the two
// amounts, which take input only while the field is on with offers allowed.
// Turning either off leaves the amounts as they are.
ColumnLayout {
    id: row

    property MassUpdateSheet sheet
    property bool isEnabled: false
    property bool allowOffersValue: false
    property string minimumOfferText
    property string autoAcceptText

    readonly property bool offersActive: isEnabled && allowOffersValue

    signal enableToggled()
    signal allowOffersToggled(bool value)
    signal minimumOfferWritten(string text)
    signal autoAcceptWritten(string text)

    spacing: 6

    MassUpdateBooleanRow {
        Layout.fillWidth: true
        title: "Best offer"
        isEnabled: row.isEnabled
        value: row.allowOffersValue
        onEnableToggled: row.enableToggled()
        onValueToggled: value => row.allowOffersToggled(value)
    }
    Text {
        objectName: "massUpdateBestOfferHelp"
        Layout.leftMargin: 24
        Layout.fillWidth: true
        text: "Interested buyers can send an offer. Set thresholds below when Best offer is on."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: row.offersActive ? AppPalette.mutedInk : AppPalette.withOpacity(AppPalette.mutedInk, 0.62)
    }
    RowLayout {
        Layout.leftMargin: 24
        spacing: 10

        MassUpdateOfferAmountField {
            Layout.alignment: Qt.AlignTop
            sheet: row.sheet
            title: "Minimum offer"
            text: row.minimumOfferText
            isEnabled: row.offersActive
            onWritten: text => row.minimumOfferWritten(text)
        }
        MassUpdateOfferAmountField {
            Layout.alignment: Qt.AlignTop
            sheet: row.sheet
            title: "Auto accept"
            text: row.autoAcceptText
            isEnabled: row.offersActive
            onWritten: text => row.autoAcceptWritten(text)
        }
    }
}
