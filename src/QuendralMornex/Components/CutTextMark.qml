import QtQuick

// The mark at one side of a box whose one-line text runs past that side: the
// text fades into the box's fill under an ellipsis. Lies over the box's edge,
// as tall as the box.
Rectangle {
    id: mark

    // Whether the text runs past this side now.
    property bool shown: false
    // The right side (true) or the left.
    property bool atEnd: true
    property color fill: "white"
    property color textColor: "black"
    property font font

    visible: shown
    width: ellipsis.implicitWidth + 22
    anchors.top: parent ? parent.top : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    // Inside the box's border, which stays drawn.
    anchors.topMargin: 1
    anchors.bottomMargin: 1
    anchors.leftMargin: 1
    anchors.rightMargin: 1
    radius: 9
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: mark.atEnd ? Qt.rgba(mark.fill.r, mark.fill.g, mark.fill.b, 0) : mark.fill }
        GradientStop { position: 0.45; color: mark.fill }
        GradientStop { position: 0.55; color: mark.fill }
        GradientStop { position: 1; color: mark.atEnd ? mark.fill : Qt.rgba(mark.fill.r, mark.fill.g, mark.fill.b, 0) }
    }

    Text {
        id: ellipsis
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: mark.atEnd ? parent.right : undefined
        anchors.left: mark.atEnd ? undefined : parent.left
        anchors.rightMargin: 8
        anchors.leftMargin: 8
        text: "…"
        font: mark.font
        color: mark.textColor
    }
}
