import QtQuick
import QuendralMornex

// A ribbon title with its controls beside it when they fit, else below it,
// wrapping over as many lines as they need. Each entry of `accessories` is
// one control, made once for each form; the form that fits is shown.
Item {
    id: header

    property string title
    property list<Component> accessories

    readonly property bool showsWideForm: wideForm.implicitWidth <= width

    implicitWidth: wideForm.implicitWidth
    implicitHeight: showsWideForm ? wideForm.implicitHeight : narrowForm.implicitHeight

    component RibbonTitle: Text {
        text: header.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 16)
        color: AppPalette.ink
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: font.pointSize * 0.92
    }

    // Title, a gap of at least 12, and the controls at their ideal width.
    Item {
        id: wideForm
        objectName: "ribbonWideForm"
        visible: header.showsWideForm
        width: header.width
        implicitWidth: wideTitle.implicitWidth + 10 + 12 + 10 + wideControls.implicitWidth
        implicitHeight: Math.max(wideTitle.implicitHeight, wideControls.implicitHeight)
        height: implicitHeight

        RibbonTitle {
            id: wideTitle
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }
        Row {
            id: wideControls
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: header.accessories
                Loader {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    sourceComponent: modelData
                }
            }
        }
    }

    Column {
        id: narrowForm
        objectName: "ribbonNarrowForm"
        visible: !header.showsWideForm
        width: header.width
        spacing: 8

        RibbonTitle {
            width: parent.width
        }
        DraftRibbonFlowLayout {
            objectName: "ribbonFlow"
            width: parent.width
            spacing: 8
            rowSpacing: 8
            Repeater {
                model: header.accessories
                Loader {
                    sourceComponent: modelData
                }
            }
        }
    }
}
