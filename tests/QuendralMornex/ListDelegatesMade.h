#pragma once
// What a list view made of its delegates, beside what it shows: a first show
// should make the rows on screen and hardly more.

#include <QQuickItem>
#include <QString>

#include <cstddef>

namespace quendral::testing_support {

struct ListDelegatesMade {
    std::size_t made = 0;
    std::size_t shown = 0;
};

/// The delegates of `list` (a ListView) named `<prefix>…`: how many exist,
/// and how many are visible within the part of the content the list shows.
inline ListDelegatesMade listDelegatesMade(QQuickItem& list, const QString& prefix)
{
    ListDelegatesMade counted;
    auto* content = list.property("contentItem").value<QQuickItem*>();
    if (!content) return counted;
    const qreal top = list.property("contentY").toReal();
    for (QQuickItem* delegate : content->childItems()) {
        if (!delegate->objectName().startsWith(prefix)) continue;
        ++counted.made;
        if (delegate->isVisible() && delegate->y() + delegate->height() > top && delegate->y() < top + list.height())
            ++counted.shown;
    }
    return counted;
}

} // namespace quendral::testing_support
