import QtQuick
import QuendralMornex

// The selected queue draft's photo gallery (stand-in: the draft queue's
// gallery replaces this file).
Item {
    property ContentView contentView
    property string rowId

    implicitHeight: 0
}
