import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The live eBay listings workspace: one card that fills the height (at least
// 560 points) holding "Sync Required" alone, or the filters ribbon above the
// table or the empty state that stands for it.
Item {
    id: view

    property SellerListingsWorkspace workspace
    property var density: ViewDensities.mainWindow
    readonly property int sectionKind: workspace ? workspace.sectionKind : SellerListingsWorkspace.SyncRequired

    implicitHeight: 560

    PanelCard {
        objectName: "sellerListingsCard"
        anchors.fill: parent

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: view.density.sectionPadding
            spacing: 12

            SellerListingsFiltersRibbon {
                objectName: "sellerListingsRibbon"
                Layout.fillWidth: true
                visible: view.sectionKind !== SellerListingsWorkspace.SyncRequired
                workspace: view.workspace
            }

            ModernEmptyState {
                objectName: "sellerListingsEmptyState"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: view.sectionKind !== SellerListingsWorkspace.Table
                title: view.workspace ? view.workspace.emptyStateTitle : ""
                systemImage: view.workspace && view.workspace.emptyStateSystemImage !== ""
                             ? view.workspace.emptyStateSystemImage : "arrow.triangle.2.circlepath.circle"
                description: view.workspace ? view.workspace.emptyStateDescription : ""
                density: view.density
            }

            SellerListingsTable {
                objectName: "sellerListingsTable"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: view.sectionKind === SellerListingsWorkspace.Table
                workspace: view.workspace
            }
        }
    }
}
