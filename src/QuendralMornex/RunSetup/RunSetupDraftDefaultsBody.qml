import QtQuick
import QuendralMornex

// Stand-in: the section body's owner replaces this file.
Column {
    property ContentView contentView
    property var inputs
}
