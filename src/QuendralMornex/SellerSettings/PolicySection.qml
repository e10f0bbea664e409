import QtQuick
import QuendralMornex

// One business policy section: a collapsible card titled with its count,
// holding one card per policy, each opening to its scope, description and
// detail lines.
AccountDataCard {
    id: section

    property PolicyCardsModel policies

    title: policies ? policies.title : ""
    collapsible: true

    Text {
        visible: !section.policies || section.policies.count === 0
        text: "No policies found."
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.regular, 13)
        color: AppPalette.mutedInk
    }

    Repeater {
        model: section.policies

        Rectangle {
            id: policyCard
            required property int index
            required property string displayName
            required property bool isExpanded
            required property string scopeLine
            required property string policyDescription
            required property var detailLines

            width: parent ? parent.width : 0
            implicitHeight: policyColumn.implicitHeight + 20
            height: implicitHeight
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.9)
            border.color: Qt.rgba(0, 0, 0, 0.07)

            Column {
                id: policyColumn
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 4

                Item {
                    width: parent.width
                    height: nameText.implicitHeight + 4
                    Text {
                        id: nameText
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 28
                        text: policyCard.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppFonts.font(AppFonts.demiBold, 14)
                        color: AppPalette.ink
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: AppSymbols.glyph(policyCard.isExpanded ? "chevron.down" : "chevron.right")
                        font: AppSymbols.font(14)
                        color: AppPalette.mutedInk
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: section.policies.toggle(policyCard.index)
                    }
                }
                Text {
                    visible: policyCard.isExpanded && policyCard.scopeLine.length > 0
                    width: parent.width
                    text: policyCard.scopeLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.regular, 12)
                    color: AppPalette.mutedInk
                }
                Text {
                    visible: policyCard.isExpanded && policyCard.policyDescription.length > 0
                    width: parent.width
                    text: policyCard.policyDescription
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.regular, 13)
                    color: AppPalette.ink
                }
                Repeater {
                    model: policyCard.isExpanded ? policyCard.detailLines : []
                    Text {
                        required property string modelData
                        width: policyColumn.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppFonts.font(AppFonts.regular, 12)
                        color: AppPalette.mutedInk
                    }
                }
            }
        }
    }
}
