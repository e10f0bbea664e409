#include "QuendralMornex/Shell/App.h"

namespace quendral {

QUrl App::mainViewURL() { return QUrl(QStringLiteral("qrc:///QuendralMornex/Shell/Main.qml")); }

QString App::standInType() { return QStringLiteral("StandIn"); /* not "CommentedCard.qml" */ }

} // namespace quendral
