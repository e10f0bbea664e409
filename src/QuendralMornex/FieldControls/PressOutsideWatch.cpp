#include "QuendralMornex/FieldControls/PressOutsideWatch.h"

#include <QEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QRectF>

namespace quendral {

PressOutsideWatch::~PressOutsideWatch()
{
    if (watched_) watched_->removeEventFilter(this);
}

void PressOutsideWatch::setItem(QQuickItem* item)
{
    if (item_ == item) return;
    if (item_) disconnect(windowChange_);
    item_ = item;
    if (item_) windowChange_ = connect(item_, &QQuickItem::windowChanged, this, &PressOutsideWatch::follow);
    follow();
    emit itemChanged();
}

void PressOutsideWatch::setActive(bool active)
{
    if (active_ == active) return;
    active_ = active;
    follow();
    emit activeChanged();
}

bool PressOutsideWatch::isOutside(QPointF scenePosition) const
{
    if (!item_) return false;
    const QPointF local = item_->mapFromScene(scenePosition);
    return !QRectF(0, 0, item_->width(), item_->height()).contains(local);
}

void PressOutsideWatch::follow()
{
    QQuickWindow* window = active_ && item_ ? item_->window() : nullptr;
    if (watched_ == window) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = window;
    pressedOutside_ = false;
    if (watched_) watched_->installEventFilter(this);
}

bool PressOutsideWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != watched_ || !active_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        pressedOutside_ = isOutside(static_cast<QMouseEvent*>(event)->scenePosition());
    } else if (event->type() == QEvent::MouseButtonRelease && pressedOutside_) {
        pressedOutside_ = false;
        // After the release has gone where the click was aimed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (active_) emit clickedOutside();
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace quendral
