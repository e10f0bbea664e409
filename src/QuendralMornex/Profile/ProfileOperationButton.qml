import QtQuick
import QuendralMornex

// A profile sheet button that starts a long operation, driven by one of the
// section backends' button maps (`text`, `symbol`, `isBusy`, `isEnabled`).
ProfileSymbolButton {
    property var operation: ({})

    pillStyle: AppButtonStyle.secondary
    text: operation.text || ""
    busyText: operation.text || ""
    symbol: operation.symbol || ""
    busy: operation.isBusy === true
    enabled: operation.isEnabled === true
}
