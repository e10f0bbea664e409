import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The strip across the top of the main window that announces a newer or a
// required release. Draws nothing without a version text and a trusted page.
Item {
    id: banner

    property AppUpdateController updateController
    readonly property AppUpdateViewState viewState: AppUpdateViewState {
        updateController: banner.updateController
    }

    visible: viewState.bannerHasContent
    implicitHeight: viewState.bannerHasContent ? row.implicitHeight + 20 : 0

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppPalette.surfaceStrong }
            GradientStop { position: 1; color: AppPalette.withOpacity(AppPalette.accent, 0.08) }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: AppPalette.stroke
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        Text {
            objectName: "bannerSymbol"
            text: banner.viewState.bannerSymbol
            textFormat: Text.PlainText
            font: AppSymbols.font(18)
            color: AppPalette.accent
        }

        ColumnLayout {
            spacing: 2

            Text {
                objectName: "bannerTitle"
                text: banner.viewState.bannerTitle
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 12)
                color: AppPalette.ink
            }

            Text {
                objectName: "bannerDetail"
                text: banner.viewState.bannerDetail
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.mutedInk
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }

        PillButton {
            objectName: "viewUpdateButton"
            text: "View Update"
            pillStyle: AppButtonStyle.secondary
            onClicked: banner.viewState.openUpdatePage()
        }

        PillButton {
            objectName: "remindMeLaterButton"
            text: "Remind Me Later"
            pillStyle: AppButtonStyle.ghost
            onClicked: banner.viewState.dismissBanner()
        }
    }
}
