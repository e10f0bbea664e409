import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The fixed-count workspace: while the intake is open, its bar above the
// photo library in file-name order; once the groups are built, the review
// bar above the locked groups, with the runtime AI provider menu.
ColumnLayout {
    id: workspace

    property PhotoIntake intake: null
    property LLMProviderChoice providerChoice: null
    property var density: ViewDensities.mainWindow
    readonly property bool isIntake: intake !== null && intake.isFixedCountIntakeActive
    readonly property var barButtons: intake ? (isIntake ? intake.fixedCountIntakeButtons : intake.fixedCountReviewButtons)
                                             : []
    // What a button about to go shows meanwhile, once the bar has become shorter.
    readonly property var noButton: ({ action: -1, text: "", symbol: "", style: AppButtonStyle.secondary,
                                       enabled: false, afterSpacer: false })

    spacing: 12

    RowLayout {
        objectName: "fixedCountBar"
        Layout.fillWidth: true
        spacing: 10

        // Counted, not handed the list: the intake makes its buttons afresh
        // with every change it announces, and a Repeater given a new list
        // makes every button anew.
        Repeater {
            model: workspace.barButtons.length

            RowLayout {
                id: slot
                required property int index
                readonly property var modelData: index < workspace.barButtons.length ? workspace.barButtons[index]
                                                                                      : workspace.noButton
                spacing: 10
                Layout.fillWidth: modelData.afterSpacer

                Item { visible: slot.modelData.afterSpacer; Layout.fillWidth: true }

                RunActionBarButton {
                    objectName: "fixedCountAction_" + slot.modelData.action
                    visible: slot.modelData.action !== PhotoIntake.ProviderMenu
                    text: slot.modelData.text
                    symbol: slot.modelData.symbol
                    pillStyle: slot.modelData.style
                    enabled: slot.modelData.enabled
                    onClicked: workspace.intake.triggerFixedCount(slot.modelData.action)
                }

                // The run's provider: the same runtime menu as every other place that picks it.
                Loader {
                    active: slot.modelData.action === PhotoIntake.ProviderMenu
                    visible: active
                    sourceComponent: RuntimeLLMProviderMenu {
                        objectName: "fixedCountProviderMenu"
                        choice: workspace.providerChoice
                        enabled: slot.modelData.enabled && workspace.providerChoice !== null
                        pillStyle: slot.modelData.style
                    }
                }
            }
        }
    }

    PhotoLibraryCard {
        objectName: "fixedCountIntakeCard"
        visible: workspace.isIntake
        Layout.fillWidth: true
        Layout.fillHeight: true
        intake: workspace.isIntake ? workspace.intake : null
        density: workspace.density
        isFixedCountIntake: true
        subtitle: workspace.intake ? workspace.intake.fixedCountIntakeSubtitle : ""
        warning: workspace.intake ? workspace.intake.fixedCountIntakeWarning : ""
        emptyState: workspace.intake ? workspace.intake.fixedCountIntakeEmptyState : ({})
    }

    PanelCard {
        objectName: "fixedCountReviewCard"
        visible: !workspace.isIntake
        Layout.fillWidth: true
        Layout.fillHeight: true

        Item {
            anchors.fill: parent
            anchors.margins: workspace.density.sectionPadding

            Column {
                id: reviewHeader
                width: parent.width
                spacing: 4

                Text {
                    text: "Built Groups Review"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 17)
                    color: AppPalette.ink
                }
                Text {
                    width: parent.width
                    text: workspace.intake ? workspace.intake.fixedCountReviewSubtitle : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: AppFonts.font(AppFonts.regular, 12)
                    color: AppPalette.mutedInk
                }
                IntakeStatusCapsule {
                    objectName: "fixedCountReviewWarning"
                    visible: text.length > 0
                    text: workspace.intake ? workspace.intake.fixedCountReviewWarning : ""
                }
            }

            ModernEmptyState {
                objectName: "fixedCountReviewEmptyState"
                visible: builtList.count === 0
                anchors.top: reviewHeader.bottom
                anchors.topMargin: 12
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                title: workspace.intake ? workspace.intake.fixedCountReviewEmptyState.title : ""
                systemImage: workspace.intake ? workspace.intake.fixedCountReviewEmptyState.systemImage : ""
                description: workspace.intake ? workspace.intake.fixedCountReviewEmptyState.description : ""
                density: workspace.density
            }

            AppListView {
                id: builtList
                objectName: "fixedCountBuiltRows"
                visible: count > 0
                anchors.top: reviewHeader.bottom
                anchors.topMargin: 12
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                clip: true
                spacing: 12
                topMargin: 4
                bottomMargin: 4
                boundsBehavior: Flickable.StopAtBounds
                model: workspace.intake && !workspace.isIntake ? workspace.intake.fixedCountBuiltRows : []
                ScrollBar.vertical: OverflowScrollBar {}

                delegate: FixedCountBuiltRowCard {
                    required property var modelData
                    width: builtList.width - 12
                    intake: workspace.intake
                    density: workspace.density
                    rowID: modelData.rowID
                    groupTag: modelData.groupTag
                    photoCountTag: modelData.photoCountTag
                }
            }
        }
    }
}
