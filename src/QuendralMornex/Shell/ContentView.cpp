#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

ContentView::ContentView(QObject* parent) : QObject(parent) {}

void ContentView::setStore(AppStore* store)
{
    if (store_ == store) return;
    store_ = store;
    emit storeChanged();
}

} // namespace quendral
