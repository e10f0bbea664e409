#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

ContentView::ContentView(AppStore& store, QObject* parent) : QObject(parent), store_(store) {}

} // namespace quendral
