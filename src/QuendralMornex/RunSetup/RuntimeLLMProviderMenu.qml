import QtQuick
import QtQuick.Controls
import QuendralMornex

// The next run's AI provider, as a secondary pill with a menu of all four
// providers (the one in effect checked). A pick changes the store's active
// run configuration at once and remembers the setup; picking the profile's
// own provider clears the override. The bar that shows it decides whether
// it is enabled.
RunActionBarButton {
    id: button

    required property LLMProviderChoice choice

    objectName: "runtimeProviderMenuButton"
    text: choice ? choice.runtimeMenuTitle : ""
    symbol: "cpu"
    pillStyle: AppButtonStyle.secondary
    onClicked: menu.popup(button, 0, button.height + 4)
    // A run that starts while the menu is open takes the choice away.
    onEnabledChanged: if (!enabled) menu.close()

    // As wide as "Claude (Anthropic) — Not recommended" needs.
    AppMenu {
        id: menu
        objectName: "runtimeProviderMenu"

        ModelMenuItems {
            targetMenu: menu
            model: button.choice ? button.choice.runtimeMenuEntries : []
            delegate: AppMenuItem {
                required property var modelData
                objectName: "runtimeProviderOption_" + modelData.provider
                symbol: modelData.symbol
                text: modelData.label
                // The pick makes the entries anew, this one among them,
                // before the menu would close on its own.
                onTriggered: {
                    const provider = modelData.provider
                    menu.close()
                    button.choice.chooseRuntimeProvider(provider)
                }
            }
        }
    }
}
