import QtQuick
import QtQuick.Controls
import QuendralMornex

// The template shortcuts of the run setup sheet's footer: the "Use Template"
// menu, "Save Template" and, while a template is in use, "Save as New". The
// menu's entries and what each button does are the backend's; template names
// are the seller's and shown as plain text.
Row {
    id: controls

    property ContentView contentView
    property var inputs
    readonly property RunSetupTemplateShortcuts shortcuts: contentView ? contentView.runSetupTemplateShortcuts : null

    spacing: 10

    RunActionBarButton {
        id: useTemplateButton
        objectName: "runSetupUseTemplateButton"
        text: "Use Template"
        symbol: "bookmark"
        pillStyle: AppButtonStyle.secondary
        onClicked: {
            menu.buttonBottom = useTemplateButton.mapToItem(null, 0, useTemplateButton.height).y
            menu.open()
        }

        AppMenu {
            id: menu
            objectName: "runSetupUseTemplateMenu"

            /// Where the button's bottom edge lies in its window, as the menu opens.
            property real buttonBottom: 0
            readonly property real windowHeight: useTemplateButton.Window.window ? useTemplateButton.Window.window.height
                                                                                 : 0
            // Below the button when the menu fits there, else above it: a menu
            // pushed back into the window would lie over the button it came
            // from. Bound to the menu's height, not read once as it opens: the
            // entries a save has just added are laid out after it has opened.
            readonly property bool fitsBelow: windowHeight <= 0
                                              || buttonBottom + 4 + implicitHeight + margins <= windowHeight

            x: 0
            y: fitsBelow ? useTemplateButton.height + 4 : -height - 4

            ModelMenuItems {
                targetMenu: menu
                model: controls.shortcuts ? controls.shortcuts.menuEntries : []
                delegate: AppMenuItem {
                    id: entry

                    required property var modelData
                    readonly property bool isDivider: modelData.kind === "divider"
                    readonly property bool isSection: modelData.kind === "section"

                    objectName: {
                        switch (modelData.kind) {
                        case "resumeLastSetup": return "runSetupTemplateMenuResumeLastSetup"
                        case "divider": return "runSetupTemplateMenuDivider"
                        case "noTemplates": return "runSetupTemplateMenuNoTemplates"
                        case "section": return "runSetupTemplateMenuSection_" + modelData.label
                        default: return "runSetupTemplateMenuEntry_" + modelData.templateID
                        }
                    }
                    enabled: modelData.enabled
                    text: modelData.label
                    height: isDivider ? 9 : implicitHeight

                    contentItem: Item {
                        implicitWidth: label.implicitWidth
                        implicitHeight: entry.isDivider ? 1 : label.implicitHeight

                        Text {
                            id: label
                            anchors.fill: parent
                            visible: !entry.isDivider
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            font: entry.isSection ? AppFonts.font(AppFonts.demiBold, 10)
                                                  : AppFonts.font(AppFonts.medium, 12)
                            color: entry.enabled ? AppPalette.ink : AppPalette.mutedInk
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            visible: entry.isDivider
                            color: AppPalette.stroke
                        }
                    }

                    onTriggered: {
                        if (modelData.kind === "resumeLastSetup")
                            controls.shortcuts.resumeLastSetup()
                        else if (modelData.kind === "template")
                            controls.shortcuts.useTemplate(modelData.templateID)
                    }
                }
            }
        }
    }

    RunActionBarButton {
        objectName: "runSetupSaveTemplateButton"
        text: "Save Template"
        symbol: controls.shortcuts ? controls.shortcuts.saveTemplateSymbol : ""
        pillStyle: AppButtonStyle.secondary
        onClicked: controls.shortcuts.saveTemplate()
    }

    RunActionBarButton {
        objectName: "runSetupSaveAsNewButton"
        visible: controls.shortcuts ? controls.shortcuts.showsSaveAsNew : false
        text: "Save as New"
        symbol: "bookmark.badge.plus"
        pillStyle: AppButtonStyle.secondary
        onClicked: controls.shortcuts.saveAsNew()
    }
}
