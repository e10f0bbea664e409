import QtQuick.Controls

// A scroll bar that stays in sight whenever its area holds more than it
// shows, and out of the way when everything fits. Qt's bar "as needed" shows
// only while its area moves, so a table wider than the window would give no
// sign of the columns past its edge. Always on and hidden, rather than
// switched between the two policies: the switch fades the bar out, frames
// drawn on a screen where nothing changes.
ScrollBar {
    policy: ScrollBar.AlwaysOn
    visible: size < 1.0
}
