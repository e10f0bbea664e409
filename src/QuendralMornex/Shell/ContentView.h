#pragma once
// The main view's state and members. The application makes the one instance
// over its store and hands it to the window; the QML body
// (ContentViewBody.qml) binds to it. It is empty for now: the workspaces and
// their state join it later.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

class ContentView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the main view's state and hands it to the window.")

    Q_PROPERTY(quendral::AppStore* store READ store CONSTANT)

public:
    /// `store` outlives the view.
    explicit ContentView(AppStore& store, QObject* parent = nullptr);

    AppStore* store() const { return &store_; }

private:
    AppStore& store_;
};

} // namespace quendral
