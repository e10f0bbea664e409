import QtQuick
import QtQuick.Controls
import QuendralMornex

// A progress bar in the application's look: a thin rounded groove and the
// primary action's green filling it from the leading end. Without a known
// value (indeterminate) the whole groove shows a paler green; nothing moves,
// so a window drawn in software draws no frame for it while it waits.
ProgressBar {
    id: control

    contentItem: Item {
        implicitWidth: 120
        implicitHeight: 6

        Rectangle {
            objectName: "progressFill"
            width: (control.indeterminate ? 1 : control.position) * parent.width
            height: 6
            y: (parent.height - height) / 2
            radius: height / 2
            visible: width > 0
            opacity: control.indeterminate ? 0.4 : 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppPalette.primaryActionStart }
                GradientStop { position: 1; color: AppPalette.primaryActionEnd }
            }
        }
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 6
        y: (control.height - height) / 2
        width: control.width
        height: 6
        radius: 3
        color: AppPalette.withOpacity(AppPalette.line, 0.7)
    }
}
