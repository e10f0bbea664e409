import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The About window's content: icon, name, installed version, tagline, the last
// update check's status, the check and download buttons, the maker's pages and
// the legal line.
Item {
    id: root

    property AppUpdateController updateController
    readonly property AppUpdateViewState viewState: AppUpdateViewState {
        updateController: root.updateController
    }

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 56

    AppBackdropView {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 28
        spacing: 16

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 92
            Layout.preferredHeight: 92
            source: "qrc:/QuendralMornex/resources/AppIconRuntime.png"
            sourceSize.width: 184
            sourceSize.height: 184
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.ignored: true
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 5

            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Quendral Mornex"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 28)
                color: AppPalette.ink
            }

            Text {
                objectName: "versionLine"
                Layout.alignment: Qt.AlignHCenter
                text: root.viewState.versionLine
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 13)
                color: AppPalette.mutedInk
            }
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 360
            Layout.preferredWidth: Math.min(implicitWidth, 360)
            text: "Desktop tools for building, publishing, and maintaining eBay listings."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.mutedInk
        }

        Rectangle {
            objectName: "updateStatus"
            visible: root.viewState.showsStatus
            Layout.fillWidth: true
            implicitHeight: statusLabel.implicitHeight + 20
            radius: 10
            color: AppPalette.withOpacity(root.viewState.statusColor, 0.08)

            Text {
                id: statusLabel
                objectName: "updateStatusText"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.viewState.statusText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: AppFonts.font(AppFonts.medium, 12)
                color: root.viewState.statusColor
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10

            PillButton {
                objectName: "checkButton"
                text: root.viewState.checkButtonTitle
                pillStyle: AppButtonStyle.secondary
                enabled: root.viewState.canCheckForUpdates
                onClicked: root.viewState.checkForUpdates()
            }

            PillButton {
                objectName: "viewUpdateButton"
                visible: root.viewState.showsViewUpdate
                text: "View Update"
                pillStyle: AppButtonStyle.primary
                onClicked: root.viewState.openUpdatePage()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppPalette.stroke
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 20

            Repeater {
                model: [
                    { title: "Website", url: root.viewState.websiteURL },
                    { title: "Support", url: root.viewState.supportURL },
                    { title: "Privacy", url: root.viewState.privacyURL }
                ]

                Text {
                    required property var modelData
                    text: modelData.title
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 12)
                    color: AppPalette.accent

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.viewState.openLink(parent.modelData.url)
                    }
                }
            }
        }

        Text {
            objectName: "legalLine"
            Layout.alignment: Qt.AlignHCenter
            text: root.viewState.legalLine
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.regular, 10)
            color: AppPalette.mutedInk
        }
    }
}
