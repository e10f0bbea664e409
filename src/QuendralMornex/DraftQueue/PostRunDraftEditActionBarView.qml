import QtQuick
import QuendralMornex

// The selected queue draft's edit action bar (stand-in: the draft queue's
// action bar replaces this file).
Item {
    property ContentView contentView
    property string rowId

    implicitHeight: 0
}
