import QtQuick
import QtQuick.Controls
import QuendralMornex

// The inside of the "AI Providers" card: the active provider menu, then one
// card per provider. Its id is not "content": inside a provider card that
// name is the card's own content property.
Column {
    id: providers

    property AIProvidersBackend backend

    spacing: 12

    Column {
        width: providers.width
        spacing: 5
        ProfileFieldTitle {
            text: "Active AI Provider"
        }
        SelectionOnlyMenuField {
            objectName: "activeAIProviderMenu"
            width: parent.width
            displayText: providers.backend ? providers.backend.selectedProviderLabel : ""
            isPlaceholder: false
            placeholderText: "Select an option"
            options: providers.backend ? providers.backend.providerMenuItems : []
            onChosen: value => providers.backend.selectProvider(value)
        }
    }

    // One card per provider, made once: the cards' values change with every
    // keystroke, and a card made again would take the focus from its key field.
    Repeater {
        model: providers.backend ? providers.backend.providerCards.length : 0
        delegate: AIProviderCard {
            required property int index
            readonly property var values: providers.backend ? providers.backend.providerCards[index] : ({})
            width: providers.width
            provider: values
            onExpandRequested: (open) => providers.backend.setProviderExpanded(values.section, open)
            onKeyEdited: (key) => providers.backend.setKey(values.section, key)
            onTestRequested: providers.backend.testKey(values.section)
        }
    }
}
