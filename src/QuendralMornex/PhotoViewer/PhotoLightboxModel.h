#pragma once
// The state of the photo viewer sheet: which photo of the list is shown and
// whether it is zoomed. Every change of photo turns zoom off.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

class PhotoLightboxModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ title NOTIFY contextChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY contextChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY contextChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE select NOTIFY selectionChanged)
    Q_PROPERTY(bool isZoomed READ isZoomed NOTIFY zoomChanged)
    Q_PROPERTY(bool hasCurrentItem READ hasCurrentItem NOTIFY selectionChanged)
    Q_PROPERTY(QVariantMap currentItem READ currentItemMap NOTIFY selectionChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY selectionChanged)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY selectionChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY selectionChanged)

public:
    /// The keyboard move commands the sheet passes on.
    enum MoveDirection { Left, Right, Up, Down };
    Q_ENUM(MoveDirection)

    /// `initialIndex` clamped to the list (0 for an empty one).
    static int openingIndex(int initialIndex, int itemCount);

    explicit PhotoLightboxModel(QObject* parent = nullptr) : QObject(parent) {}

    /// Opens on the context's photo, unzoomed.
    void setContext(PhotoViewerContext context);
    const std::optional<PhotoViewerContext>& context() const { return context_; }

    QString title() const;
    QVariantList items() const;
    int itemCount() const;
    int selectedIndex() const { return selectedIndex_; }
    bool isZoomed() const { return isZoomed_; }
    const PhotoViewerItem* currentItem() const;
    bool hasCurrentItem() const { return currentItem() != nullptr; }
    QVariantMap currentItemMap() const;
    /// "2 / 5"; empty for an empty list.
    QString counterText() const;
    bool canGoPrevious() const { return selectedIndex_ >= 1; }
    bool canGoNext() const { return selectedIndex_ < itemCount() - 1; }

    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    /// A thumbnail click: shows that photo (even the one shown) unzoomed.
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE void toggleZoom();
    Q_INVOKABLE void handleMoveCommand(int direction);

signals:
    void contextChanged();
    void selectionChanged();
    void zoomChanged();

private:
    void show(int index);
    void setZoomed(bool zoomed);

    std::optional<PhotoViewerContext> context_;
    int selectedIndex_ = 0;
    bool isZoomed_ = false;
};

} // namespace quendral
