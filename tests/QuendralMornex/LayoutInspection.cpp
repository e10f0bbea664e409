#include "QuendralMornex/LayoutInspection.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quendral::testing_support {

namespace {

/// Half a pixel and a little: anti-aliased borders and rounding of layout sizes.
constexpr qreal layoutTolerance = 1.0;

/// The QML types whose parts must stay inside them (their subtypes too).
constexpr const char* cardTypes[] = {
    "ListingSectionShell",
    "PanelCard",
    "DraftWorkspaceRibbonShell",
    "LegacyShippingServiceRow",
    "RunSetupLegacyShippingServiceRow",
    "ProfileSectionCard",
    "AIProviderCard",
    "SellerWorkspaceCard",
    "SetupChecklistCard",
    "AccountDataCard",
    "DraftDefaultsServiceCard",
    "PublishedDraftSnapshotCard",
    "SavedDraftCard",
    "PublishedDraftCard",
    "PostRunListingCard",
    "GroupRowCard",
    "GroupRowsCard",
    "PhotoLibraryCard",
    "ActiveListingReadinessIssueCard",
    "ActivityCenterOperationRow",
};

/// A QML type's name without the engine's suffix ("PanelCard_QMLTYPE_12" is "PanelCard").
QString typeName(const QMetaObject* meta)
{
    QString name = QString::fromLatin1(meta->className());
    const qsizetype suffix = name.indexOf(QStringLiteral("_QMLTYPE_"));
    if (suffix >= 0) name.truncate(suffix);
    const qsizetype qmlSuffix = name.indexOf(QStringLiteral("_QML_"));
    if (qmlSuffix >= 0) name.truncate(qmlSuffix);
    return name;
}

bool isOfType(const QQuickItem* item, const char* type)
{
    for (const QMetaObject* meta = item->metaObject(); meta; meta = meta->superClass())
        if (typeName(meta) == QLatin1String(type)) return true;
    return false;
}

bool isCard(const QQuickItem* item)
{
    return std::any_of(std::begin(cardTypes), std::end(cardTypes),
                       [item](const char* type) { return isOfType(item, type); });
}

/// What a seller presses, types into or opens.
bool isControl(const QQuickItem* item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickTextEdit") || item->inherits("QQuickComboBox") || item->inherits("QQuickSpinBox");
}

/// A shadow or blur drawn around a card on purpose, outside its edges.
bool isEffect(const QQuickItem* item)
{
    // The C++ shapes go by their class names, namespace and all.
    return item->inherits("QQuickShaderEffect") || item->inherits("QQuickShaderEffectSource") ||
           isOfType(item, "CardShadow") || isOfType(item, "CoveredCardShadow") ||
           item->inherits("quendral::CardShadowLayer") || item->inherits("quendral::SoftShadow") ||
           item->inherits("quendral::RadialGlow");
}

bool isFlickableContent(const QQuickItem* item)
{
    const QQuickItem* parent = item->parentItem();
    return parent && parent->inherits("QQuickFlickable") &&
           parent->property("contentItem").value<QQuickItem*>() == item;
}

/// Shown and not faded out; what it holds may draw even where it has no size itself.
bool isDrawn(const QQuickItem* item) { return item->isVisible() && item->opacity() > 0; }

/// Seen at all: drawn, with room to draw in.
bool isShown(const QQuickItem* item) { return isDrawn(item) && item->width() > 0 && item->height() > 0; }

/// Where the item draws, in its own coordinates: its bounds, or for a text
/// that neither wraps nor elides, the text as painted, which may run past them.
QRectF drawnRect(const QQuickItem* item)
{
    QRectF rect = item->boundingRect();
    if (!item->inherits("QQuickText")) return rect;
    const qreal painted = item->property("paintedWidth").toReal();
    if (painted <= rect.width()) return rect;
    const int alignment = item->property("horizontalAlignment").toInt();
    const qreal left = alignment & Qt::AlignHCenter ? (rect.width() - painted) / 2
                       : alignment & Qt::AlignRight ? rect.width() - painted
                                                    : 0;
    return QRectF(left, rect.y(), painted, std::max(rect.height(), item->property("paintedHeight").toReal()));
}

bool inside(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - layoutTolerance && inner.top() >= outer.top() - layoutTolerance &&
           inner.right() <= outer.right() + layoutTolerance && inner.bottom() <= outer.bottom() + layoutTolerance;
}

QString rectText(const QRectF& rect)
{
    return QStringLiteral("[%1,%2 %3x%4]")
        .arg(rect.x(), 0, 'f', 1)
        .arg(rect.y(), 0, 'f', 1)
        .arg(rect.width(), 0, 'f', 1)
        .arg(rect.height(), 0, 'f', 1);
}

void walk(QQuickItem* item, const std::function<bool(QQuickItem*)>& visit)
{
    if (!visit(item)) return;
    for (QQuickItem* child : item->childItems()) walk(child, visit);
}

/// What is drawn over the window's controls on purpose, by type: the
/// controls inside one are held apart from each other, not from those it lies
/// over. Each with the reason it may lie there.
struct DeliberateOverlay {
    const char* type;
    const char* reason;
};
constexpr DeliberateOverlay deliberateOverlays[] = {
    {"QQuickPopupItem", "an open popup, menu, popover or dropdown list lies over the window until it closes"},
    {"WorkspaceBlockingOverlay",
     "a blocking operation dims the window and takes its clicks; its stop button is the one"},
    {"AccountSheetBlockingOverlay", "a refresh of the account data dims its sheet; its cancel button is the one"},
    {"ItemSpecificsFillProgressPopup", "Fill Blank Specifics shows its progress over the dimmed editor"},
    {"FillPhotoChoiceCard", "the photo choice of Fill Blank Specifics lies over the dimmed window"},
    {"ActivityCenterPanel", "the activity centre floats over the screen in front until it is closed"},
};

/// The deliberate overlay an item lies in, or nullptr for the window's own items.
const QQuickItem* overlayOf(const QQuickItem* item)
{
    for (const QQuickItem* node = item; node; node = node->parentItem()) {
        for (const DeliberateOverlay& overlay : deliberateOverlays)
            if (node->inherits(overlay.type) || isOfType(node, overlay.type)) return node;
    }
    return nullptr;
}

/// The part of the item the seller sees, in the window's coordinates: its
/// bounds cut by every clipping parent and by the window.
QRectF shownRect(const QQuickItem* item)
{
    QRectF rect = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent->clip()) rect &= parent->mapRectToScene(parent->boundingRect());
    return rect & QRectF(0, 0, item->window()->width(), item->window()->height());
}

/// A scroll area's scroll bar (or indicator) of one direction, set through
/// the attached ScrollBar or ScrollIndicator on the area itself or, for a
/// ScrollView, on the view around it.
QQuickItem* scrollBarOf(const QQuickItem* flickable, const char* direction)
{
    std::vector<const QObject*> owners{flickable};
    if (const QQuickItem* parent = flickable->parentItem(); parent && parent->inherits("QQuickScrollView"))
        owners.push_back(parent);
    for (const QObject* owner : owners) {
        for (const QObject* attached : owner->children()) {
            if (!attached->inherits("QQuickScrollBarAttached") && !attached->inherits("QQuickScrollIndicatorAttached"))
                continue;
            if (auto* bar = attached->property(direction).value<QQuickItem*>()) return bar;
        }
    }
    return nullptr;
}

/// Shows whether or not the area moves: a scroll bar always on, shown. Qt's
/// bars as needed and its indicators show only while the area scrolls.
bool showsAtRest(const QQuickItem* bar)
{
    constexpr int alwaysOn = 2; // ScrollBar.AlwaysOn
    if (!bar || !bar->inherits("QQuickScrollBar") || !isShown(bar) || bar->property("policy").toInt() != alwaysOn)
        return false;
    // A bar on a list inside a wider table may lie past the table's edge, where no one sees it. A table's
    // sideways bar below the fold of a page is met as the page scrolls down: a page scrolling up and down
    // does not hide a sideways bar.
    const bool sideways = bar->property("orientation").toInt() == Qt::Horizontal;
    QRectF rect = bar->mapRectToScene(bar->boundingRect());
    for (const QQuickItem* parent = bar->parentItem(); parent; parent = parent->parentItem()) {
        if (!parent->clip()) continue;
        if (sideways && parent->inherits("QQuickFlickable") &&
            parent->property("contentHeight").toReal() > parent->height() + layoutTolerance &&
            parent->property("flickableDirection").toInt() != 1)
            return rect.width() > 0 && rect.height() > 0;
        rect &= parent->mapRectToScene(parent->boundingRect());
    }
    rect &= QRectF(0, 0, bar->window()->width(), bar->window()->height());
    return rect.width() > 0 && rect.height() > 0;
}

/// Scroll areas that hide their overflow without a bar by design, by object name, each with its reason.
struct AllowedHiddenOverflow {
    const char* objectName;
    const char* reason;
};
constexpr AllowedHiddenOverflow allowedHiddenOverflow[] = {
    {"selectedLocationStrip", "the location picker's chips scroll sideways and show no indicator, as designed"},
};

bool hiddenOverflowAllowed(const QQuickItem* flickable)
{
    return std::any_of(std::begin(allowedHiddenOverflow), std::end(allowedHiddenOverflow),
                       [&](const AllowedHiddenOverflow& allowed) {
                           return flickable->objectName() == QLatin1String(allowed.objectName);
                       });
}

/// Where a control can end up once every scroll area around it has scrolled
/// it into view; the first reason it cannot be reached, or nothing.
std::optional<QString> whyUnreachable(QQuickItem* control)
{
    QRectF rect = control->boundingRect();
    QQuickItem* node = control;
    for (QQuickItem* parent = node->parentItem(); parent; node = parent, parent = parent->parentItem()) {
        rect = node->mapRectToItem(parent, rect);
        if (isFlickableContent(parent)) {
            QQuickItem* flickable = parent->parentItem();
            // A list's header may lie above its first row: the content starts at its origin.
            const qreal width = std::max(flickable->property("contentWidth").toReal(), flickable->width());
            const qreal height = std::max(flickable->property("contentHeight").toReal(), flickable->height());
            const QRectF scrollable(flickable->property("originX").toReal(), flickable->property("originY").toReal(),
                                    width, height);
            if (!inside(rect, scrollable)) {
                return QStringLiteral("%1 past what %2 scrolls %3")
                    .arg(rectText(rect), describeItem(flickable), rectText(scrollable));
            }
            // Scrolled into view: as much of it as the scroll area shows, at its nearest edge.
            const qreal shownX = std::clamp(rect.x() - scrollable.x(), 0.0,
                                            std::max(0.0, flickable->width() - rect.width()));
            const qreal shownY = std::clamp(rect.y() - scrollable.y(), 0.0,
                                            std::max(0.0, flickable->height() - rect.height()));
            rect = QRectF(shownX, shownY, std::min(rect.width(), flickable->width()),
                          std::min(rect.height(), flickable->height()));
            node = flickable;
            parent = flickable;
            continue;
        }
        if (parent->clip() && !inside(rect, parent->boundingRect())) {
            return QStringLiteral("%1 cut off by %2 %3")
                .arg(rectText(rect), describeItem(parent), rectText(parent->boundingRect()));
        }
    }
    const QQuickWindow* window = control->window();
    const QRectF windowRect(0, 0, window->width(), window->height());
    if (!inside(rect, windowRect)) {
        return QStringLiteral("%1 past the window %2").arg(rectText(rect), rectText(windowRect));
    }
    // A window taller than its screen hangs past its edge, and so does what it holds there.
    if (const QScreen* screen = window->screen()) {
        const QRectF onScreen = rect.translated(window->mapToGlobal(QPointF(0, 0)));
        const QRectF available = screen->availableGeometry();
        if (!inside(onScreen, available)) {
            return QStringLiteral("%1 past the screen's available area %2")
                .arg(rectText(onScreen), rectText(available));
        }
    }
    return std::nullopt;
}

} // namespace

QString describeItem(const QQuickItem* item)
{
    const auto name = [](const QQuickItem* one) {
        const QString type = typeName(one->metaObject());
        return one->objectName().isEmpty() ? type : QStringLiteral("%1 (%2)").arg(one->objectName(), type);
    };
    QString text = name(item);
    QStringList owners;
    for (const QQuickItem* parent = item->parentItem(); parent && owners.size() < 3; parent = parent->parentItem())
        if (!parent->objectName().isEmpty()) owners.append(name(parent));
    if (!owners.isEmpty()) text += QStringLiteral(" in ") + owners.join(QStringLiteral(" < "));
    return text;
}

QStringList unreachableControls(QQuickWindow* window)
{
    QStringList faults;
    walk(window->contentItem(), [&](QQuickItem* item) {
        if (!isShown(item)) return false;
        if (isControl(item) && item->isEnabled()) {
            if (const auto why = whyUnreachable(item)) faults.append(describeItem(item) + QStringLiteral(": ") + *why);
            // A control's own parts (a text field's text, a combo box's button) go with it.
            return false;
        }
        // A card cut off by its pane is cut off for the seller too, border and all.
        if (isCard(item)) {
            if (const auto why = whyUnreachable(item)) faults.append(describeItem(item) + QStringLiteral(": ") + *why);
        }
        return true;
    });
    return faults;
}

QStringList partsPastTheirCards(QQuickWindow* window)
{
    QStringList faults;
    walk(window->contentItem(), [&](QQuickItem* card) {
        if (!isShown(card)) return false;
        if (!isCard(card)) return true;
        const QRectF bounds = card->boundingRect();
        for (QQuickItem* child : card->childItems()) {
            walk(child, [&](QQuickItem* part) {
                if (!isDrawn(part) || isEffect(part)) return false;
                const QRectF drawn = drawnRect(part);
                if (drawn.width() <= 0 || drawn.height() <= 0) return true;
                const QRectF rect = part->mapRectToItem(card, drawn);
                if (!inside(rect, bounds)) {
                    faults.append(QStringLiteral("%1 %2 past its card %3 %4")
                                      .arg(describeItem(part), rectText(rect), describeItem(card), rectText(bounds)));
                    // One line for the part; its own parts overflow with it.
                    return false;
                }
                return !part->inherits("QQuickFlickable");
            });
        }
        return true;
    });
    return faults;
}

QStringList overlappingControls(QQuickWindow* window)
{
    struct Shown {
        QQuickItem* control;
        QRectF rect;
        const QQuickItem* layer;
    };
    std::vector<Shown> controls;
    walk(window->contentItem(), [&](QQuickItem* item) {
        if (!isShown(item)) return false;
        if (!isControl(item)) return true;
        if (item->isEnabled()) {
            const QRectF rect = shownRect(item);
            if (rect.width() > 0 && rect.height() > 0) controls.push_back({item, rect, overlayOf(item)});
        }
        // A control's own parts (a combo box's field, a spin box's buttons) go with it.
        return false;
    });
    QStringList faults;
    for (auto one = controls.begin(); one != controls.end(); ++one) {
        for (auto other = std::next(one); other != controls.end(); ++other) {
            if (one->layer != other->layer) continue;
            const QRectF common = one->rect & other->rect;
            if (common.width() <= layoutTolerance || common.height() <= layoutTolerance) continue;
            faults.append(QStringLiteral("%1 %2 overlaps %3 %4")
                              .arg(describeItem(one->control), rectText(one->rect), describeItem(other->control),
                                   rectText(other->rect)));
        }
    }
    return faults;
}

QStringList popupsPastTheWindow(QQuickWindow* window)
{
    QStringList faults;
    const QRectF windowRect(0, 0, window->width(), window->height());
    walk(window->contentItem(), [&](QQuickItem* item) {
        if (!isShown(item)) return false;
        if (!item->inherits("QQuickPopupItem")) return true;
        const QString popup = item->parent() ? item->parent()->objectName() : QString();
        // Qt cuts a popup at the window's edge and lets what it holds run on past it: the popup and each of
        // its parts (a list, not what the list scrolls) lie inside the window, or the seller never sees them.
        walk(item, [&](QQuickItem* part) {
            if (!isShown(part)) return false;
            const QRectF rect = part->mapRectToScene(part->boundingRect());
            if (!inside(rect, windowRect)) {
                faults.append(QStringLiteral("%1 of the popup %2 %3 past the window %4")
                                  .arg(describeItem(part), popup, rectText(rect), rectText(windowRect)));
                return false;
            }
            return !part->inherits("QQuickFlickable");
        });
        return false;
    });
    return faults;
}

QStringList hiddenOverflow(QQuickWindow* window)
{
    QStringList faults;
    walk(window->contentItem(), [&](QQuickItem* item) {
        if (!isShown(item)) return false;
        if (!item->inherits("QQuickFlickable") || hiddenOverflowAllowed(item)) return true;
        // Flickable.FlickableDirection: AutoFlickDirection, HorizontalFlick, VerticalFlick, both.
        const int direction = item->property("flickableDirection").toInt();
        const struct {
            const char* name;
            qreal content;
            qreal view;
            bool scrolls;
        } directions[] = {
            {"horizontal", item->property("contentWidth").toReal(), item->width(), direction != 2},
            {"vertical", item->property("contentHeight").toReal(), item->height(), direction != 1},
        };
        for (const auto& along : directions) {
            if (!along.scrolls || along.content <= along.view + layoutTolerance) continue;
            if (showsAtRest(scrollBarOf(item, along.name))) continue;
            faults.append(QStringLiteral("%1 %2 holds %3 of content in %4 and shows no %5 scroll bar")
                              .arg(describeItem(item), rectText(item->mapRectToScene(item->boundingRect())))
                              .arg(along.content, 0, 'f', 1)
                              .arg(along.view, 0, 'f', 1)
                              .arg(QLatin1String(along.name)));
        }
        return true;
    });
    return faults;
}

QStringList barsWithNothingToScroll(QQuickWindow* window)
{
    QStringList faults;
    walk(window->contentItem(), [&](QQuickItem* item) {
        if (!isShown(item)) return false;
        if (!item->inherits("QQuickScrollBar")) return true;
        // The thumb's share of the track: all of it when everything fits.
        const qreal size = item->property("size").toReal();
        if (showsAtRest(item) && size >= 1.0) {
            faults.append(QStringLiteral("%1 %2 shows a full-length thumb: its area holds nothing more to scroll to")
                              .arg(describeItem(item), rectText(item->mapRectToScene(item->boundingRect()))));
        }
        return false;
    });
    return faults;
}

QStringList barsOverCardBorders(QQuickWindow* window)
{
    struct Shown {
        const QQuickItem* item;
        QRectF rect;
        /// What lies over the window by design holds its own bars and cards: a bar beneath it is hidden there.
        const QQuickItem* layer;
    };
    std::vector<Shown> cards;
    std::vector<Shown> bars;
    walk(window->contentItem(), [&](QQuickItem* item) {
        if (!isShown(item)) return false;
        if (item->inherits("QQuickScrollBar")) {
            if (item->property("orientation").toInt() == Qt::Vertical && showsAtRest(item))
                bars.push_back({item, shownRect(item), overlayOf(item)});
            return false;
        }
        if (isCard(item)) {
            const QRectF rect = shownRect(item);
            if (rect.width() > 0 && rect.height() > 0) cards.push_back({item, rect, overlayOf(item)});
        }
        return true;
    });
    QStringList faults;
    for (const auto& [bar, barRect, barLayer] : bars) {
        for (const auto& [card, cardRect, cardLayer] : cards) {
            if (barLayer != cardLayer) continue;
            const QRectF common = barRect & cardRect;
            if (common.width() <= layoutTolerance || common.height() <= layoutTolerance) continue;
            // Inside the card's stroke, a bar is a part of the card (a list the card holds).
            const QRectF inner = card->mapRectToScene(card->boundingRect()).adjusted(2, 2, -2, -2);
            if (inside(barRect, inner)) continue;
            faults.append(QStringLiteral("%1 %2 lies over the border of %3 %4")
                              .arg(describeItem(bar), rectText(barRect), describeItem(card), rectText(cardRect)));
        }
    }
    return faults;
}

QStringList menusOutOfModelOrder(QQuickWindow* window)
{
    QStringList faults;
    std::set<const QObject*> seen;
    const auto inspect = [&](QObject* menu, const QQuickItem* owner) {
        // The items of each Instantiator, in the order the menu lists them, by their index in its model.
        std::map<QObject*, std::vector<std::pair<int, QString>>> listed;
        const int count = menu->property("count").toInt();
        for (int position = 0; position < count; ++position) {
            QQuickItem* menuItem = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, menuItem), Q_ARG(int, position));
            QObject* instantiator = menuItem ? menuItem->parent() : nullptr;
            if (!instantiator || !instantiator->inherits("QQmlInstantiator")) continue;
            const int made = instantiator->property("count").toInt();
            for (int index = 0; index < made; ++index) {
                QObject* object = nullptr;
                QMetaObject::invokeMethod(instantiator, "objectAt", Q_RETURN_ARG(QObject*, object), Q_ARG(int, index));
                if (object != menuItem) continue;
                listed[instantiator].emplace_back(index, menuItem->property("text").toString());
                break;
            }
        }
        for (const auto& [instantiator, items] : listed) {
            std::vector<std::pair<int, QString>> inModelOrder = items;
            std::stable_sort(inModelOrder.begin(), inModelOrder.end(),
                             [](const auto& one, const auto& other) { return one.first < other.first; });
            if (inModelOrder == items) continue;
            const auto texts = [](const std::vector<std::pair<int, QString>>& entries) {
                QStringList out;
                for (const auto& entry : entries) out.append(entry.second);
                return QStringLiteral("\"%1\"").arg(out.join(QStringLiteral("\", \"")));
            };
            faults.append(QStringLiteral("the menu %1 of %2 lists %3 where its model holds %4")
                              .arg(menu->objectName(), describeItem(owner), texts(items), texts(inModelOrder)));
        }
    };
    walk(window->contentItem(), [&](QQuickItem* item) {
        if (!item->isVisible()) return false;
        // A menu belongs to the item it is declared in, open or not.
        for (QObject* child : item->children())
            if (child->inherits("QQuickMenu") && seen.insert(child).second) inspect(child, item);
        return true;
    });
    return faults;
}

QStringList layoutFaults(QQuickWindow* window)
{
    return unreachableControls(window) + partsPastTheirCards(window) + overlappingControls(window) +
           popupsPastTheWindow(window) + hiddenOverflow(window) + barsWithNothingToScroll(window) +
           barsOverCardBorders(window) + menusOutOfModelOrder(window);
}

} // namespace quendral::testing_support
