import QtQuick
import QtQuick.Controls
import QuendralMornex

// What the draft fills show over the main screen: the "Filling Specifics"
// popup while the draft whose editor is on screen is being filled, and the
// result alert of the latest fill, whose OK clears it.
Item {
    id: layer

    property DraftSpecificsFill fill: null

    ItemSpecificsFillProgressPopup {
        objectName: "draftFillProgressPopup"
        anchors.fill: parent
        title: layer.fill ? layer.fill.progressTitle : ""
        message: layer.fill ? layer.fill.progressMessage : ""
        opacity: layer.fill && layer.fill.isShownDraftFilling ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }

    AppDialog {
        objectName: "draftFillResultAlert"
        width: Math.min(420, parent ? parent.width - 48 : 420)
        title: layer.fill ? layer.fill.resultAlertTitle : ""
        message: layer.fill ? layer.fill.resultAlertMessage : ""
        buttons: [{title: "OK", role: "default", name: "draftFillResultAlertOK"}]
        shown: layer.fill ? layer.fill.hasResultAlert : false
        onButtonPressed: layer.fill.dismissResultAlert()
        onCancelled: if (layer.fill && layer.fill.hasResultAlert) layer.fill.dismissResultAlert()
    }
}
