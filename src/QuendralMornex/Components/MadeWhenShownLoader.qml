import QtQuick

// A loader that makes its item the first time it is visible (itself and
// every item above it), and keeps it: a part a screen's first show does not
// show, such as its empty state or a page opened later, is made only when
// the seller first comes to it.
Loader {
    active: false
    onVisibleChanged: if (visible) active = true
    Component.onCompleted: if (visible) active = true
}
