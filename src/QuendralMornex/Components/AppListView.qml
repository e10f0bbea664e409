import QtQuick

// The list every view scrolls. The views draw selection on their own rows and
// never use a list's current item, but a ListView keeps one anyway and slides
// an invisible highlight after it at 400 points a second whenever rows are
// added or removed above it: after a search narrows and widens a long list
// that slide lasts for many seconds, the window drawing frame after frame
// with nothing changing on screen. The highlight here stays where it is.
ListView {
    highlightFollowsCurrentItem: false
}
