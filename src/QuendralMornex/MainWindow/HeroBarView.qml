import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The banner over every workspace: its title, its live counters and the
// activity bell. The live listings workspace puts its sync controls
// (in `sellerListingsControls`) before its chip.
PanelCard {
    id: hero

    property HeroBar heroBar
    property var density: ViewDensities.mainWindow
    readonly property var chips: heroBar ? heroBar.chips : []
    // The live listings workspace's sync controls, placed by that workspace.
    property alias sellerListingsControls: sellerControlsSlot.data

    implicitHeight: row.implicitHeight + 24
    cornerRadius: 18
    fillEnd: AppPalette.surfaceSoft
    shadowColor: AppPalette.withOpacity(AppPalette.shadow, 0.85)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12

        Text {
            objectName: "heroTitle"
            text: hero.heroBar ? hero.heroBar.titleText : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 24)
            color: AppPalette.ink
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.minimumWidth: 60
            Layout.rightMargin: 14
        }

        RowLayout {
            spacing: 8

            Item {
                id: sellerControlsSlot
                objectName: "sellerListingsHeroControlsSlot"
                visible: hero.heroBar ? hero.heroBar.showsSellerListingsControls : false
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }

            // Counted, not handed the list: the chips are made afresh with every
            // change the bar announces (each step of a run), and a Repeater given
            // a new list makes every chip anew.
            Repeater {
                model: hero.chips.length

                StatChip {
                    required property int index
                    readonly property var modelData: index < hero.chips.length ? hero.chips[index]
                                                                               : ({ label: "", value: "" })
                    objectName: "heroChip_" + modelData.label
                    label: modelData.label
                    value: modelData.value
                    density: hero.density
                }
            }

            HeroActivityButton {
                objectName: "activityButton"
                systemImage: hero.heroBar ? hero.heroBar.activitySymbol : "bell"
                summaryText: hero.heroBar ? hero.heroBar.activitySummaryText : ""
                countText: hero.heroBar ? hero.heroBar.activityCountText : ""
                isOpen: hero.heroBar ? hero.heroBar.isActivityCenterOpen : false
                onClicked: hero.heroBar.toggleActivityCenter()
            }
        }
    }
}
