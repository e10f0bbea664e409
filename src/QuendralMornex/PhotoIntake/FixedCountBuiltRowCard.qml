import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One locked group of the fixed-count review: its number and count tags, its
// "Remove Group" button (the photos go with it) and its photos.
Item {
    id: builtCard

    property PhotoIntake intake: null
    property var density: ViewDensities.mainWindow
    property string rowID
    property string groupTag
    property string photoCountTag

    objectName: "fixedCountBuiltRow_" + groupTag
    implicitHeight: column.implicitHeight + 2 * density.sectionPadding

    SoftShadow {
        anchors.fill: background
        cornerRadius: background.radius
        radius: 8
        verticalOffset: 3
        color: Qt.rgba(0, 0, 0, 0.05)
    }
    Rectangle {
        id: background
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.76)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.88)
    }

    ColumnLayout {
        id: column
        x: builtCard.density.sectionPadding
        y: builtCard.density.sectionPadding
        width: builtCard.width - 2 * builtCard.density.sectionPadding
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            RowTag { title: builtCard.groupTag }
            RowTag { objectName: "fixedCountBuiltRowCount"; title: builtCard.photoCountTag }
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "fixedCountRemoveGroup_" + builtCard.groupTag
                pillStyle: AppButtonStyle.danger
                text: "Remove Group"
                onClicked: builtCard.intake.removeBuiltRow(builtCard.rowID)
            }
        }

        AppListView {
            Layout.fillWidth: true
            Layout.preferredHeight: 152
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            interactive: contentWidth > width
            boundsBehavior: Flickable.StopAtBounds
            model: RowPhotosModel {
                intake: builtCard.intake
                rowID: builtCard.rowID
                builtRow: true
            }
            delegate: Item {
                id: builtPhoto
                required property url imageURL
                required property string originalFilename
                required property int rotationDegrees
                width: builtCard.density.rowCardWidth
                height: 148
                y: 2

                ReadOnlyImageCard {
                    anchors.fill: parent
                    imageURL: builtPhoto.imageURL
                    originalFilename: builtPhoto.originalFilename
                    rotationDegrees: builtPhoto.rotationDegrees
                    isSelected: false
                    density: builtCard.density
                }
            }
        }
    }
}
