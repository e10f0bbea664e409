/*
 * Keeps the selected position in a PhotoViewerContext and the zoom flag, and turns them into
 * values for QML. setContext() replaces the list, and after that previous(), next() and select()
 * check the bounds and pass through show(), which moves the selection and ends the zoom. Without a
 * context itemCount() is 0, and the getters built on it give empty results.
 */
#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"

#include <algorithm>
#include <utility>

#include <QVariantMap>

#include "QuendralFoundation/Locale.h"

namespace quendral {

namespace {

// Shared by items() and currentItemMap(), so the list entries and the current photo carry the same
// keys.
QVariantMap photoLightboxItemMap(const PhotoViewerItem& item)
{
    const QString path = QString::fromStdString(item.imageFilePath.string());
    // A change of photo, file or rotation makes the large view anew.
    const QString identity = QString::fromStdString(item.id.uuidString()) + "-" + path + "-" +
                             QString::fromStdString(locale::formatPosixDecimal(item.rotationDegrees, 1));
    return {{QStringLiteral("id"), QString::fromStdString(item.id.uuidString())},
            {QStringLiteral("imageURL"), QUrl::fromLocalFile(path)},
            {QStringLiteral("rotationDegrees"), item.rotationDegrees},
            {QStringLiteral("isPrimary"), item.isPrimary},
            {QStringLiteral("caption"), QString::fromStdString(item.caption)},
            {QStringLiteral("identity"), identity}};
}

} // namespace

int PhotoLightboxModel::openingIndex(int initialIndex, int itemCount)
{
    // Needed before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // one. With 5 items, 7 opens at 4 and -2 at 0.
    if (itemCount <= 0) return 0;
    return std::clamp(initialIndex, 0, itemCount - 1);
}

void PhotoLightboxModel::setContext(PhotoViewerContext context)
{
    // Worked out before the context is moved from.
    const int opening = openingIndex(context.initialIndex, static_cast<int>(context.items.size()));
    context_ = std::move(context);
    selectedIndex_ = opening;
    emit contextChanged();
    // Sent even when the index stays the same, since the photo, the counter and the arrows depend
    // on the new list too.
    emit selectionChanged();
    setZoomed(false);
}

QString PhotoLightboxModel::title() const { return context_ ? QString::fromStdString(context_->title) : QString(); }

QVariantList PhotoLightboxModel::items() const
{
    QVariantList list;
    if (!context_) return list;
    for (const PhotoViewerItem& item : context_->items) list.append(photoLightboxItemMap(item));
    return list;
}

int PhotoLightboxModel::itemCount() const { return context_ ? static_cast<int>(context_->items.size()) : 0; }

const PhotoViewerItem* PhotoLightboxModel::currentItem() const
{
    // Also guards the dereference below: without a context the count is 0, so index 0 fails.
    if (selectedIndex_ < 0 || selectedIndex_ >= itemCount()) return nullptr;
    return &context_->items[static_cast<std::size_t>(selectedIndex_)];
}

QVariantMap PhotoLightboxModel::currentItemMap() const
{
    const PhotoViewerItem* item = currentItem();
    return item ? photoLightboxItemMap(*item) : QVariantMap();
}

QString PhotoLightboxModel::counterText() const
{
    if (itemCount() == 0) return {};
    return QString::number(selectedIndex_ + 1) + QStringLiteral(" / ") + QString::number(itemCount());
}

void PhotoLightboxModel::previous()
{
    // At the first photo nothing happens, and the zoom stays as it is.
    if (canGoPrevious()) show(selectedIndex_ - 1);
}

void PhotoLightboxModel::next()
{
    if (canGoNext()) show(selectedIndex_ + 1);
}

void PhotoLightboxModel::select(int index)
{
    // An index outside the list is ignored, not clamped as on opening.
    if (index < 0 || index >= itemCount()) return;
    show(index);
}

void PhotoLightboxModel::toggleZoom() { setZoomed(!isZoomed_); }

void PhotoLightboxModel::handleMoveCommand(int direction)
{
    // Up and Down fall through without effect.
    if (direction == Left)
        previous();
    else if (direction == Right)
        next();
}

void PhotoLightboxModel::show(int index)
{
    if (index != selectedIndex_) {
        selectedIndex_ = index;
        emit selectionChanged();
    }
    // Outside the test, so choosing the photo already shown still ends its zoom.
    setZoomed(false);
}

void PhotoLightboxModel::setZoomed(bool zoomed)
{
    if (isZoomed_ == zoomed) return;
    isZoomed_ = zoomed;
    emit zoomChanged();
}

} // namespace quendral
