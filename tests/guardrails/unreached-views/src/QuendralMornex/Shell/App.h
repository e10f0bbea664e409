#pragma once

// The main view is LonelyCard.qml's home, says this comment, which makes nothing.

namespace quendral {

struct App {
    static QUrl mainViewURL();
    static QString standInType();
};

} // namespace quendral
