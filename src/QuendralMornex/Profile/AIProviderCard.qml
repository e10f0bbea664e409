import QtQuick
import QtQuick.Controls
import QuendralMornex

// One provider's inset card: its key (masked) with the key test, the models
// it runs and, for Claude and Kimi, a caution.
ProfileSectionCard {
    id: card

    /// The backend's map for this provider.
    property var provider: ({})
    readonly property var capsule: provider.capsule || ({})
    readonly property var testButton: provider.testButton || ({})
    signal expandRequested(bool open)
    signal keyEdited(string key)
    signal testRequested()

    objectName: "aiProviderCard_" + (provider.section || "")
    inset: true
    title: provider.title || ""
    expanded: provider.isExpanded === true
    onToggleRequested: card.expandRequested(!card.expanded)

    headerDetail: Component {
        ProfileStatusCapsule {
            visible: card.capsule.text !== undefined
            text: card.capsule.text || ""
            tint: card.capsule.tint === "success" ? AppPalette.success : AppPalette.mutedInk
            HoverHandler { id: capsuleHover }
            AppToolTip { shown: (card.capsule.help || "").length > 0 && capsuleHover.hovered; text: card.capsule.help || "" }
        }
    }

    content: Component {
        Column {
            spacing: 10
            Row {
                width: parent.width
                spacing: 10
                Column {
                    width: parent.width - keyTest.width - parent.spacing
                    spacing: 5
                    ProfileFieldTitle {
                        text: card.provider.keyLabel || ""
                    }
                    ProfileTextField {
                        objectName: "apiKeyField_" + (card.provider.section || "")
                        width: parent.width
                        secure: true
                        text: card.provider.key || ""
                        placeholderText: card.provider.keyPlaceholder || ""
                        onEdited: (value) => card.keyEdited(value)
                    }
                }
                ProfileOperationButton {
                    id: keyTest
                    objectName: "testKeyButton_" + (card.provider.section || "")
                    anchors.bottom: parent.bottom
                    operation: card.testButton
                    onClicked: card.testRequested()
                }
            }
            Text {
                width: parent.width
                text: card.provider.modelSummary || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.mutedInk
            }
            Row {
                width: parent.width
                spacing: 5
                visible: (card.provider.warning || "").length > 0
                Text {
                    text: AppSymbols.glyph("exclamationmark.triangle.fill")
                    font: AppSymbols.font(10)
                    color: AppPalette.warning
                }
                Text {
                    objectName: "providerWarning_" + (card.provider.section || "")
                    width: parent.width - 20
                    text: card.provider.warning || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.medium, 10)
                    color: AppPalette.warning
                }
            }
        }
    }
}
