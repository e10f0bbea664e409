import QtQuick
import QtQml.Models
import QuendralMornex

// The main window's confirmations and alerts, one dialog each, in the order
// their backend lists them. It takes no room of its own: the dialogs open
// over the whole window.
Item {
    id: layer

    property WorkspaceDialogs dialogs

    Instantiator {
        model: layer.dialogs ? layer.dialogs.count : 0

        WorkspaceConfirmationDialog {
            required property int index

            parent: layer
            dialogs: layer.dialogs
            entry: layer.dialogs.entries[index]
        }
    }
}
