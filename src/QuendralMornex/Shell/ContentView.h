#pragma once
// The main view's state and members. The QML body (ContentViewBody.qml) binds
// to it. It is empty for now: the workspaces and their state join it later.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

class ContentView : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(quendral::AppStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit ContentView(QObject* parent = nullptr);

    AppStore* store() const { return store_; }
    void setStore(AppStore* store);

signals:
    void storeChanged();

private:
    QPointer<AppStore> store_;
};

} // namespace quendral
