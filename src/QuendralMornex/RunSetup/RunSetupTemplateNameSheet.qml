import QtQuick

// Stand-in for the template name sheet's window, until its own view lands.
Window {
    property var nameSheet
}
