import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The fixed column at the window's leading edge: one item per workspace with
// its count badge, then the four tools that open sheets.
PanelCard {
    id: sidebar

    property WorkspaceNavigation navigation
    /// Whether the Tools buttons take clicks; they look disabled while they do not.
    property bool toolsEnabled: true
    // Read once for every change the navigation announces, not once for each button.
    readonly property var navigationItems: navigation ? navigation.navigationItems : []
    // What a button about to go shows meanwhile, once the list has become shorter.
    readonly property var noItem: ({ modeName: "", title: "", systemImage: "", badgeText: "", hasBadge: false,
                                     isSelected: false, isEnabled: false })

    implicitWidth: 248
    cornerRadius: 18
    liesOnBackdrop: true
    shadowRadius: 14
    shadowOffsetY: 8

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 14

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            SidebarSectionLabel { title: "Navigate" }

            // Counted, not handed the list: a badge count changing rebuilds the
            // list, and a Repeater given a new list makes its buttons anew, all
            // at one place until the layout runs, so a click in that moment
            // lands on the wrong workspace.
            Repeater {
                model: sidebar.navigationItems.length

                SidebarNavigationButton {
                    required property int index
                    readonly property var modelData: index < sidebar.navigationItems.length
                                                     ? sidebar.navigationItems[index] : sidebar.noItem

                    objectName: "sidebarItem_" + modelData.modeName
                    Layout.fillWidth: true
                    title: modelData.title
                    systemImage: modelData.systemImage
                    badgeText: modelData.badgeText
                    hasBadge: modelData.hasBadge
                    isSelected: modelData.isSelected
                    enabled: modelData.isEnabled
                    onClicked: sidebar.navigation.activateNavigationItem(index)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            SidebarSectionLabel { title: "Tools" }

            Repeater {
                model: sidebar.navigation ? sidebar.navigation.toolItems : []

                SidebarToolButton {
                    required property var modelData
                    required property int index

                    objectName: "sidebarTool_" + modelData.toolName
                    Layout.fillWidth: true
                    title: modelData.title
                    systemImage: modelData.systemImage
                    enabled: sidebar.toolsEnabled
                    onClicked: sidebar.navigation.openTool(index)
                }
            }
        }

        Item { Layout.fillHeight: true }
    }
}
