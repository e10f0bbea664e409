import QtQuick
import QuendralMornex

// Stand-in for the run setup sheet's template controls ("Use Template",
// "Save Template", "Save as New"), which come with the template shortcuts.
Row {
    property ContentView contentView
    property var inputs
    spacing: 10
}
