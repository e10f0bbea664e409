import QtQuick
import QuendralMornex

Item {
    // LonelyCard { } was here once.
    UsedCard { }
    Loader { source: Qt.resolvedUrl("../Sheets/RoutedSheet.qml") }
}
