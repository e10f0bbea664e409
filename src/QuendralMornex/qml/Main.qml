import QtQuick
import QtQuick.Window

Window {
    width: 1180
    height: 820
    visible: true
    title: "Quendral Mornex"
}
