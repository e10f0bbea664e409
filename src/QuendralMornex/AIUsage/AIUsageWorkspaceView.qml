import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The AI Usage workspace: the history card (filter bar, the note on how
// tokens and costs are counted, and the table or an empty state), or, while
// a report is open, a toolbar back to all entries with the report's badges
// above its details.
Item {
    id: screen

    property AIUsageWorkspace workspace
    property var density: ViewDensities.mainWindow

    // --- History ---
    PanelCard {
        objectName: "aiUsageHistoryCard"
        anchors.fill: parent
        anchors.bottomMargin: 8
        visible: screen.workspace ? !screen.workspace.showsDetails : true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: screen.density.sectionPadding
            spacing: 14

            AIUsageFilterBar {
                objectName: "aiUsageFilterBar"
                Layout.fillWidth: true
                workspace: screen.workspace
            }

            Text {
                objectName: "aiUsagePricingExplanation"
                Layout.fillWidth: true
                text: screen.workspace ? screen.workspace.pricingExplanation : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.medium, 12)
                color: AppPalette.mutedInk
            }

            AIUsageHistoryTable {
                objectName: "aiUsageHistoryTable"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: screen.workspace ? screen.workspace.contentState === AIUsageWorkspace.Table : false
                workspace: screen.workspace
            }

            // Made once there is nothing to list, and kept.
            MadeWhenShownLoader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: screen.workspace ? screen.workspace.contentState !== AIUsageWorkspace.Table : true
                sourceComponent: ModernEmptyState {
                    objectName: "aiUsageEmptyState"
                    title: screen.workspace ? screen.workspace.emptyTitle : ""
                    systemImage: screen.workspace ? screen.workspace.emptySymbol : ""
                    description: screen.workspace ? screen.workspace.emptyDescription : ""
                    density: screen.density
                }
            }
        }
    }

    // --- Details ---
    // Made when a report is first opened, and kept.
    MadeWhenShownLoader {
        anchors.fill: parent
        visible: screen.workspace ? screen.workspace.showsDetails : false
        sourceComponent: details
    }

    Component {
        id: details

        ColumnLayout {
            objectName: "aiUsageDetails"
            spacing: 12

            Row {
                spacing: 8
                PillButton {
                    objectName: "aiUsageAllEntries"
                    anchors.verticalCenter: parent.verticalCenter
                    pillStyle: AppButtonStyle.secondary
                    text: "All Entries"
                    contentItem: Row {
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: AppSymbols.glyph("arrow.left")
                            textFormat: Text.PlainText
                            font: AppSymbols.font(13)
                            color: AppPalette.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "All Entries"
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 12)
                            color: AppPalette.ink
                        }
                    }
                    onClicked: screen.workspace.showAllEntries()
                }
                Repeater {
                    model: screen.workspace ? screen.workspace.detail.toolbarBadges : []
                    delegate: AIUsageInfoBadge {
                        required property string modelData
                        required property int index
                        objectName: "aiUsageToolbarBadge_" + index
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                    }
                }
            }

            RunUsageDetailView {
                objectName: "aiUsageDetailView"
                Layout.fillWidth: true
                Layout.fillHeight: true
                detail: screen.workspace ? screen.workspace.detail : null
            }
        }
    }
}
