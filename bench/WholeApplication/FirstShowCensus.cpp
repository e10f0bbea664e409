#include "FirstShowCensus.h"

#include <QColor>
#include <QFont>
#include <QJSValue>
#include <QJsonArray>
#include <QMetaObject>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <set>

namespace quendral::bench {

namespace {

double rounded(qreal value) { return std::round(value * 100.0) / 100.0; }

QString colourText(const QColor& colour) { return colour.name(QColor::HexArgb); }

/// Whether a rectangle's border draws. Qt reads an unset border as one black pixel that does not draw, and tells
/// no one whether it was set: one black pixel is taken for unset.
bool hasBorder(const QQuickItem& rectangle)
{
    const auto* border = rectangle.property("border").value<QObject*>();
    if (!border) return false;
    const qreal width = border->property("width").toReal();
    const QColor colour = border->property("color").value<QColor>();
    return width > 0 && colour.alpha() > 0 && !(width == 1 && colour == QColor(Qt::black));
}

/// The kind of drawing `item` does, or nothing when it draws nothing.
QString drawnKind(const QQuickItem& item)
{
    const auto hasText = [&](const char* name) { return !item.property(name).toString().isEmpty(); };
    if (item.inherits("QQuickText")) return hasText("text") ? QStringLiteral("text") : QString();
    if (item.inherits("QQuickTextEdit")) return hasText("text") ? QStringLiteral("textEdit") : QString();
    if (item.inherits("QQuickTextInput")) return hasText("displayText") ? QStringLiteral("textInput") : QString();
    if (item.width() <= 0 || item.height() <= 0) return {};
    if (item.inherits("QQuickImageBase"))
        return item.property("status").toInt() == 1 ? QStringLiteral("image") : QString(); // Image.Ready
    if (item.inherits("QQuickRectangle")) {
        const bool bordered = hasBorder(item);
        const bool graded = !item.property("gradient").value<QJSValue>().isUndefined() &&
                            !item.property("gradient").value<QJSValue>().isNull();
        const bool filled = item.property("color").value<QColor>().alpha() > 0;
        return filled || bordered || graded ? QStringLiteral("rectangle") : QString();
    }
    if (item.flags().testFlag(QQuickItem::ItemHasContents)) return QStringLiteral("other");
    return {};
}

/// The rectangle a text's drawing takes, which may pass its item's own.
QRectF drawnRect(const QQuickItem& item, const QString& kind)
{
    QRectF rect(0, 0, item.width(), item.height());
    if (isTextKind(kind)) {
        rect.setWidth(std::max(rect.width(), item.property("contentWidth").toReal()));
        rect.setHeight(std::max(rect.height(), item.property("contentHeight").toReal()));
    }
    return item.mapRectToScene(rect);
}

void describeText(const QQuickItem& item, const QString& kind, QJsonObject& entry)
{
    entry["text"] = item.property(kind == QStringLiteral("textInput") ? "displayText" : "text").toString();
    const QFont font = item.property("font").value<QFont>();
    if (font.pixelSize() > 0) entry["pixelSize"] = font.pixelSize();
    if (font.pointSizeF() > 0) entry["pointSize"] = font.pointSizeF();
    entry["family"] = font.family();
    entry["weight"] = font.weight();
    entry["italic"] = font.italic();
    entry["wrapMode"] = item.property("wrapMode").isValid() ? item.property("wrapMode").toInt() : 0;
    entry["elide"] = item.property("elide").isValid() ? item.property("elide").toInt() : 3; // Text.ElideNone
    entry["horizontalAlignment"] = item.property("horizontalAlignment").toInt();
    entry["verticalAlignment"] = item.property("verticalAlignment").toInt();
    entry["textFormat"] = item.property("textFormat").isValid() ? item.property("textFormat").toInt() : 0;
    if (item.property("maximumLineCount").isValid())
        entry["maximumLineCount"] = item.property("maximumLineCount").toInt();
    entry["color"] = colourText(item.property("color").value<QColor>());
}

void describeRectangle(const QQuickItem& item, QJsonObject& entry)
{
    entry["color"] = colourText(item.property("color").value<QColor>());
    const auto* border = item.property("border").value<QObject*>();
    const bool bordered = hasBorder(item);
    entry["borderColor"] = colourText(bordered ? border->property("color").value<QColor>() : QColor());
    entry["borderWidth"] = bordered ? rounded(border->property("width").toReal()) : 0.0;
    entry["radius"] = rounded(item.property("radius").toReal());
    QObject* gradient = item.property("gradient").value<QJSValue>().toQObject();
    if (!gradient) return;
    QJsonArray stops;
    const QQmlListReference list(gradient, "stops");
    for (qsizetype at = 0; list.isValid() && at < list.count(); ++at) {
        const QObject* stop = list.at(at);
        stops.append(QJsonArray{rounded(stop->property("position").toReal()),
                                colourText(stop->property("color").value<QColor>())});
    }
    entry["gradient"] = stops;
}

/// One census walk: the list's delegates apart, every other drawn item in paint order.
class CensusWalk {
public:
    CensusWalk(const QQuickWindow& window, QQuickItem* list) : window_(window), list_(list)
    {
        if (!list_) return;
        const int count = list_->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list_, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            if (row) delegates_.insert(row);
        }
    }

    void walkRoot(QQuickItem* root)
    {
        if (!root) return;
        qreal opacity = 1;
        for (const QQuickItem* above = root->parentItem(); above; above = above->parentItem())
            opacity *= above->opacity();
        QRectF clip(0, 0, window_.width(), window_.height());
        for (const QQuickItem* above = root->parentItem(); above; above = above->parentItem()) {
            if (above->clip()) clip &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
        }
        walk(root, clip, opacity, nullptr, rest_);
    }

    QJsonObject census() const
    {
        QJsonObject made{{"version", 1},
                         {"window", QJsonObject{{"width", window_.width()}, {"height", window_.height()}}},
                         {"rest", rest_}};
        if (!list_) return made;
        const QRectF at = list_->mapRectToScene(QRectF(0, 0, list_->width(), list_->height()));
        QJsonArray rows;
        for (const auto& [y, row] : rows_) rows.append(row);
        made["rows"] = rows;
        made["list"] = QJsonObject{{"x", rounded(at.x())},
                                   {"y", rounded(at.y())},
                                   {"width", rounded(at.width())},
                                   {"height", rounded(at.height())},
                                   {"clip", list_->clip()},
                                   {"spacing", rounded(list_->property("spacing").toReal())},
                                   {"cacheBuffer", list_->property("cacheBuffer").toInt()},
                                   {"count", list_->property("count").toInt()},
                                   {"topMargin", rounded(std::max(0.0, firstRowTop_))},
                                   {"restBefore", restBeforeList_}};
        return made;
    }

private:
    void walk(QQuickItem* item, QRectF clip, qreal opacity, const QQuickItem* row, QJsonArray& into)
    {
        if (!item->isVisible()) return;
        opacity *= item->opacity();
        if (opacity <= 0) return;
        if (item == list_) restBeforeList_ = static_cast<int>(rest_.size());
        if (delegates_.contains(item)) {
            walkRow(item, clip, opacity);
            return;
        }
        const QRectF itemRect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (const QString kind = drawnKind(*item); !kind.isEmpty()) {
            const QRectF drawn = drawnRect(*item, kind);
            if (drawn.intersects(clip)) into.append(describe(*item, kind, row, opacity));
        }
        if (item->clip()) clip &= itemRect;
        if (clip.isEmpty()) return;
        QList<QQuickItem*> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        for (QQuickItem* child : children) walk(child, clip, opacity, row, into);
    }

    /// A delegate of the list: one of its shown rows when it is inside what the list shows.
    void walkRow(QQuickItem* delegate, const QRectF& clip, qreal opacity)
    {
        const QRectF at = delegate->mapRectToScene(QRectF(0, 0, delegate->width(), delegate->height()));
        if (delegate->height() <= 0 || !at.intersects(clip)) return;
        const QRectF listAt = list_->mapRectToScene(QRectF(0, 0, list_->width(), list_->height()));
        if (rows_.empty()) firstRowTop_ = at.y() - listAt.y();
        QJsonArray items;
        // The row's own drawing is its first item; its children follow, in paint order.
        if (const QString kind = drawnKind(*delegate); !kind.isEmpty())
            items.append(describe(*delegate, kind, delegate, opacity));
        QList<QQuickItem*> children = delegate->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        const QRectF rowClip = delegate->clip() ? (clip & at) : clip;
        for (QQuickItem* child : children) walk(child, rowClip, opacity, delegate, items);
        rows_.emplace(at.y(), QJsonObject{{"x", rounded(at.x() - listAt.x())},
                                          {"width", rounded(delegate->width())},
                                          {"height", rounded(delegate->height())},
                                          {"items", items}});
        firstRowTop_ = std::min(firstRowTop_, at.y() - listAt.y());
    }

    QJsonObject describe(const QQuickItem& item, const QString& kind, const QQuickItem* row, qreal opacity) const
    {
        QRectF at = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
        if (row) at.translate(-row->mapToScene(QPointF(0, 0)));
        QJsonObject entry{{"kind", kind},
                          {"class", QString::fromLatin1(item.metaObject()->className())},
                          {"x", rounded(at.x())},
                          {"y", rounded(at.y())},
                          {"width", rounded(at.width())},
                          {"height", rounded(at.height())}};
        if (opacity < 1) entry["opacity"] = rounded(opacity);
        if (isTextKind(kind)) {
            describeText(item, kind, entry);
        } else if (kind == QStringLiteral("rectangle")) {
            describeRectangle(item, entry);
        } else if (kind == QStringLiteral("image")) {
            const QSize source = item.property("sourceSize").toSize();
            entry["sourceWidth"] = source.width();
            entry["sourceHeight"] = source.height();
        }
        return entry;
    }

    const QQuickWindow& window_;
    QQuickItem* list_;
    std::set<const QQuickItem*> delegates_;
    QJsonArray rest_;
    std::multimap<qreal, QJsonObject> rows_;
    qreal firstRowTop_ = 0;
    int restBeforeList_ = 0;
};

void countItems(const QJsonArray& items, std::map<std::string, int>& byKind, int& texts, int& boxes)
{
    for (const QJsonValue& item : items) {
        const QString kind = item.toObject().value("kind").toString();
        ++byKind[kind.toStdString()];
        ++(isTextKind(kind) ? texts : boxes);
    }
}

} // namespace

bool isTextKind(const QString& kind)
{
    return kind == QStringLiteral("text") || kind == QStringLiteral("textEdit") || kind == QStringLiteral("textInput");
}

QJsonObject takeFirstShowCensus(const QQuickWindow& window, const QList<QQuickItem*>& roots, QQuickItem* list)
{
    CensusWalk walk(window, list);
    for (QQuickItem* root : roots) walk.walkRoot(root);
    return walk.census();
}

FirstShowCensusCounts countFirstShowCensus(const QJsonObject& census)
{
    FirstShowCensusCounts counts;
    const QJsonArray rows = census.value("rows").toArray();
    counts.rows = static_cast<int>(rows.size());
    for (const QJsonValue& row : rows)
        countItems(row.toObject().value("items").toArray(), counts.inRows, counts.rowTexts, counts.rowBoxes);
    countItems(census.value("rest").toArray(), counts.inRest, counts.restTexts, counts.restBoxes);
    return counts;
}

std::string firstShowCensusDrawnText(const FirstShowCensusCounts& counts)
{
    return "rows=" + std::to_string(counts.rows) + ",rowTexts=" + std::to_string(counts.rowTexts) +
           ",rowBoxes=" + std::to_string(counts.rowBoxes) + ",restTexts=" + std::to_string(counts.restTexts) +
           ",restBoxes=" + std::to_string(counts.restBoxes);
}

} // namespace quendral::bench
