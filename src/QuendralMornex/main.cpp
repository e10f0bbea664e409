#include <QtQml/qqmlextensionplugin.h>

#include "QuendralMornex/Shell/QuendralMornex.h"

Q_IMPORT_QML_PLUGIN(QuendralMornexPlugin)

int main(int argc, char* argv[]) { return quendral::QuendralMornexApp::exec(argc, argv); }
