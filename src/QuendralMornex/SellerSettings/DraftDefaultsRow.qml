import QtQuick
import QuendralMornex

// One labelled row of the eBay draft defaults card: the title in a 172-point
// label column with the field beside it, or, when the card is too narrow for
// both, the title on its own line above the field. Every row of the card uses
// it, so all labels line up on one column.
Item {
    id: row

    property string title
    // The narrowest the field may be beside the label column.
    property real minimumContentWidth: 240
    default property alias content: contentBox.data

    readonly property real labelWidth: 172
    readonly property bool stacked: width < labelWidth + 12 + minimumContentWidth
    readonly property real contentWidth: stacked ? width : width - labelWidth - 12

    implicitWidth: labelWidth + 12 + minimumContentWidth
    implicitHeight: stacked ? titleText.implicitHeight + 6 + contentBox.childrenHeight
                            : Math.max(titleText.implicitHeight, contentBox.childrenHeight)

    Text {
        id: titleText
        objectName: "rowTitle"
        x: 0
        y: row.stacked ? 0 : Math.max(0, Math.min(8, (contentBox.childrenHeight - implicitHeight) / 2))
        width: row.stacked ? row.width : row.labelWidth
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.demiBold, 12)
        color: AppPalette.ink
    }
    Item {
        id: contentBox
        objectName: "rowContent"
        readonly property real childrenHeight: children.length > 0 ? children[0].implicitHeight : 0
        x: row.stacked ? 0 : row.labelWidth + 12
        y: row.stacked ? titleText.implicitHeight + 6 : 0
        width: row.contentWidth
        height: childrenHeight
        // The one field fills the content width.
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => contentBox.width)
        }
    }
}
