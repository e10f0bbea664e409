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
    /// The main screens: while the one asked for is being made, the title
    /// stays the one of the screen on display, and changes in the frame the
    /// new screen comes up in.
    property MainScreenContent screens: null
    property string shownTitle: ""
    function takeTitle() {
        // Asked as the title moves, before the screens hear that the screen did.
        if (!screens || !screens.isMakingRequestedScreen())
            shownTitle = heroBar ? heroBar.titleText : ""
    }
    onHeroBarChanged: takeTitle()
    onScreensChanged: takeTitle()
    Component.onCompleted: takeTitle()
    Connections {
        target: hero.heroBar
        function onTitleTextChanged() { hero.takeTitle() }
    }
    Connections {
        target: hero.screens
        function onDisplayedScreenChanged() { hero.takeTitle() }
    }
    // The live listings workspace's sync controls, placed by that workspace.
    property alias sellerListingsControls: sellerControlsSlot.data

    implicitHeight: row.implicitHeight + 24
    cornerRadius: 18
    liesOnBackdrop: true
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
            text: hero.shownTitle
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

            // The bar's own rows: a run's start or end changes how many chips
            // there are, and the chips at the places both lists share stay.
            Repeater {
                model: hero.heroBar ? hero.heroBar.chipRows : null

                StatChip {
                    required property var model
                    readonly property var entry: model.entry
                    objectName: "heroChip_" + entry.label
                    label: entry.label
                    value: entry.value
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
