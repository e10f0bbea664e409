import QtQuick
import QtQuick.Controls
import QuendralMornex

// The inside of the "AI Providers" card: the active provider menu, then one
// card per provider.
Column {
    id: content

    property AIProvidersBackend backend

    spacing: 12

    Column {
        width: content.width
        spacing: 5
        ProfileFieldTitle {
            text: "Active AI Provider"
        }
        ComboBox {
            id: providerMenu
            objectName: "activeAIProviderMenu"
            width: parent.width
            model: content.backend ? content.backend.providerMenuItems : []
            textRole: "text"
            valueRole: "provider"
            displayText: content.backend ? content.backend.selectedProviderLabel : ""
            font: AppFonts.font(AppFonts.medium, 13)
            onActivated: (index) => content.backend.selectProvider(providerMenu.valueAt(index))
        }
    }

    Repeater {
        model: content.backend ? content.backend.providerCards : []
        delegate: AIProviderCard {
            required property var modelData
            width: content.width
            provider: modelData
            onExpandRequested: (open) => content.backend.setProviderExpanded(modelData.section, open)
            onKeyEdited: (key) => content.backend.setKey(modelData.section, key)
            onTestRequested: content.backend.testKey(modelData.section)
        }
    }
}
