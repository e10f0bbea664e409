import QtQuick
import QtQuick.Controls
import QuendralMornex

// The AI provider of a draft editor's AI actions, as a secondary pill
// ("AI: " and the provider) with a menu of the providers the editors may use.
// A pick goes back to the editor through providerSelected; the editor stores it.
RunActionBarButton {
    id: button

    required property LLMProviderChoice choice
    // The stored value of the editor's provider ("openAI").
    property string selectedProvider
    property bool isDisabled: false

    signal providerSelected(string provider)

    objectName: "editorProviderMenuButton"
    enabled: !isDisabled
    text: choice ? choice.editorMenuTitle(selectedProvider) : ""
    symbol: "cpu"
    pillStyle: AppButtonStyle.secondary
    onClicked: menu.popup(button, 0, button.height + 4)

    // As wide as "Claude (Anthropic) — Not recommended" needs.
    AppMenu {
        id: menu
        objectName: "editorProviderMenu"

        ModelMenuItems {
            targetMenu: menu
            // The offered list (never empty) ties the entries to the profile's keys.
            model: button.choice && button.choice.availableEditorProviders.length > 0
                   ? button.choice.editorMenuEntries(button.selectedProvider) : []
            delegate: AppMenuItem {
                required property var modelData
                objectName: "editorProviderOption_" + modelData.provider
                symbol: modelData.symbol
                text: modelData.label
                // The pick makes the entries anew, this one among them,
                // before the menu would close on its own.
                onTriggered: {
                    const provider = modelData.provider
                    menu.close()
                    button.providerSelected(provider)
                }
            }
        }
    }
}
