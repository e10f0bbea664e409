import QtQuick
import QuendralMornex

// Stand-in for the Active Listing Editor's body until its own view lands.
Item {
    id: body

    property ContentView contentView
    property var editor: null
}
