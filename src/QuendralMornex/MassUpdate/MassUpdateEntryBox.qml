import QtQuick
import QuendralMornex

// The frame of a mass update entry: white on a rounded box with an accent
// outline, fainter and grey while the row is off.
Rectangle {
    property bool isEnabled: true

    radius: 10
    color: Qt.rgba(1, 1, 1, isEnabled ? 0.92 : 0.74)
    border.width: 1
    border.color: isEnabled ? AppPalette.withOpacity(AppPalette.accent, 0.24)
                            : AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
}
