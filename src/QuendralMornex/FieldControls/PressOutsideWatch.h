#pragma once
// Tells when a click in an item's window began outside the item: the seller
// clicked away from it, on anything (a field, a button, a heading, an empty
// area, a scroll bar), focusable or not. An open list closes on it, as a
// desktop list closes on any click outside it. It is told once the click is
// over, so that the click reaches what it was aimed at before the list goes
// and what stood below it moves. Only an active watch looks at the window's
// presses, so an editor of many lists pays for the one that is open.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace quendral {

class PressOutsideWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// What counts as inside.
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    using QObject::QObject;
    ~PressOutsideWatch() override;

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    bool isActive() const { return active_; }
    void setActive(bool active);

    /// Whether a press at `scenePosition` of the item's window lands outside the item.
    bool isOutside(QPointF scenePosition) const;

signals:
    void itemChanged();
    void activeChanged();
    /// A click that began outside the item is over.
    void clickedOutside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Watches the item's window while active, and nothing otherwise.
    void follow();

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> watched_;
    QMetaObject::Connection windowChange_;
    bool active_ = false;
    bool pressedOutside_ = false;
};

} // namespace quendral
