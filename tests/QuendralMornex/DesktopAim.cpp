#include "QuendralMornex/DesktopAim.h"

#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QString>

#include <algorithm>

#include "QuendralMornex/QtTestSupport.h"

namespace quendral::testing_support {

namespace {

std::string aimPointText(QPointF point)
{
    return "(" + std::to_string(qRound(point.x())) + ", " + std::to_string(qRound(point.y())) + ")";
}

/// The item, its class, and the items it lies in, innermost first (the named by their names).
std::string aimItemText(QQuickItem* item)
{
    if (!item) return "nothing";
    const auto one = [](QQuickItem* each) {
        return each->objectName().isEmpty() ? std::string(each->metaObject()->className())
                                            : "\"" + each->objectName().toStdString() + "\"";
    };
    std::string text = item->metaObject()->className();
    if (!item->objectName().isEmpty()) text += " \"" + item->objectName().toStdString() + "\"";
    int outers = 0;
    for (QQuickItem* outer = item->parentItem(); outer && outers < 8; outer = outer->parentItem())
        text += (outers++ == 0 ? " in " : " < ") + one(outer);
    return text;
}

/// Where an item's middle stands in its window.
std::string aimMiddleText(QQuickItem* item)
{
    return aimPointText(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))) +
           (item->isVisible() ? "" : ", hidden");
}

/// Where `target`'s middle stands in its window, or that it has left it and
/// where an item of its name stands in `window` now.
std::string aimTargetText(QQuickItem* target, QQuickWindow* window, const QString& name)
{
    if (target && target->window()) return "the target's middle at " + aimMiddleText(target);
    std::string text = "the target has left its window";
    auto* another = window ? qobject_cast<QQuickItem*>(findMadeObject(window->contentItem(), name)) : nullptr;
    if (!another || !another->window()) return text + ", and none of its name is there";
    return text + ", another of its name has its middle at " + aimMiddleText(another);
}

} // namespace

std::optional<DesktopAim> aimAt(QQuickItem* target, std::chrono::milliseconds timeout)
{
    // The wait for it to stand still runs the event loop, which can unmake it.
    const QPointer<QQuickItem> item = target;
    if (!item || !waitUntilStill(item, timeout) || !item->window()) return std::nullopt;
    return DesktopAim{.window = static_cast<unsigned long long>(item->window()->winId()),
                      .inWindow = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint()};
}

std::string toldAim(const DesktopAim& aim)
{
    return std::to_string(aim.window) + " " + std::to_string(aim.inWindow.x()) + " " + std::to_string(aim.inWindow.y());
}

namespace {

/// The topmost item under `position` (in scene coordinates) below `item`
/// that takes a left press, else the deepest under it; null when none lies there.
QQuickItem* pressedItemBelow(QQuickItem* item, QPointF position)
{
    if (!item->isVisible() || !item->contains(item->mapFromScene(position))) return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    QQuickItem* deepest = nullptr;
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        QQuickItem* found = pressedItemBelow(*child, position);
        if (found && (found->acceptedMouseButtons() & Qt::LeftButton)) return found;
        if (found && !deepest) deepest = found;
    }
    if (item->acceptedMouseButtons() & Qt::LeftButton) return item;
    return deepest ? deepest : item;
}

} // namespace

std::string itemAtPoint(QQuickWindow* window, QPointF position)
{
    if (!window) return "no window";
    return aimItemText(pressedItemBelow(window->contentItem(), position));
}

PressesTaken::PressesTaken(QQuickItem* target)
    : window_(target ? target->window() : nullptr),
      watchedWindow_(window_.data()),
      target_(target),
      name_(target ? target->objectName() : QString())
{
    if (window_) window_->installEventFilter(this);
}

PressesTaken::~PressesTaken()
{
    if (window_) window_->removeEventFilter(this);
}

bool PressesTaken::eventFilter(QObject* watched, QEvent* event)
{
    // The window sends itself events while its base classes tear it down,
    // where reading it as a QQuickWindow (the guarded pointer's cast) is
    // undefined: the event's kind and the object's bare address come first.
    if (event->type() == QEvent::MouseButtonPress && watched == watchedWindow_) {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        presses_.push_back(aimPointText(at) + " on " + itemAtPoint(window_, at) + ", " +
                           aimTargetText(target_, window_, name_));
    }
    return QObject::eventFilter(watched, event);
}

std::string PressesTaken::told(const DesktopAim& aim) const
{
    std::string text = "aimed at " + aimPointText(aim.inWindow) + " of window " + std::to_string(aim.window) +
                       ", where lies now " + itemAtPoint(window_, aim.inWindow) + "; now " +
                       aimTargetText(target_, window_, name_);
    if (presses_.empty()) return text + "; the window took no press";
    for (std::size_t index = 0; index < presses_.size(); ++index)
        text += (index == 0 ? "; presses taken: " : "; ") + presses_[index];
    return text;
}

} // namespace quendral::testing_support
