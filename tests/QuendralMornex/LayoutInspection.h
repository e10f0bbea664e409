#pragma once
// What a seller meets in a window as it is laid out now, read from the item
// tree: controls they cannot reach (past the window's edge or the screen's
// available area, cut off by a clipping parent, or past the end of what a
// scroll area can scroll to), a
// card's parts that reach past the card, two controls drawn over each other,
// an open popup that runs past the window, a scroll area that hides
// content without showing its scroll bar, a scroll bar shown where there is
// nothing to scroll or over a card's border, and a menu made from a model
// that lists its items in another order than the model's. Each fault is one
// line naming the item by its object name (or type) and its named ancestors,
// with the rects.

#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace quendral::testing_support {

/// Every enabled, visible button, field and menu of the window, and every
/// card, that lies neither inside the window and its screen's available area
/// nor inside a scroll area that can bring it in there.
QStringList unreachableControls(QQuickWindow* window);

/// Every visible part of a card (an editor section, a panel, a profile or
/// account card, a shipping service row) that reaches past its card's edges.
/// A scroll area inside a card is a part; what it scrolls is not.
QStringList partsPastTheirCards(QQuickWindow* window);

/// Every pair of visible, enabled controls whose shown parts overlap: a
/// click meant for one lands on the other. A control's own parts go with it,
/// and what lies over the window by design (an open popup, a blocking
/// overlay) is named, with its reason, in the inspection's allow-list: its
/// controls are held apart only from each other.
QStringList overlappingControls(QQuickWindow* window);

/// Every open popup, menu, popover or dropdown list that reaches past the
/// window's edges, where the seller can never see or reach its options.
QStringList popupsPastTheWindow(QQuickWindow* window);

/// Every shown scroll area whose content is larger than its view in a
/// direction it scrolls, without a scroll bar for that direction that shows
/// whether or not it is moving.
QStringList hiddenOverflow(QQuickWindow* window);

/// Every scroll bar shown at rest over content that fits its view: a
/// full-length thumb with nothing to scroll.
QStringList barsWithNothingToScroll(QQuickWindow* window);

/// Every vertical scroll bar shown at rest that lies over a card's border:
/// neither beside the card nor inside its edges. A bar and a card on either
/// side of what floats over the window by design (the overlapping controls'
/// allow-list) do not meet: the one beneath is hidden there.
QStringList barsOverCardBorders(QQuickWindow* window);

/// Every menu of a shown item, open or closed, whose items an Instantiator
/// made and which lists them in another order than the Instantiator's model:
/// the seller reads the menu in the order it lists its items.
QStringList menusOutOfModelOrder(QQuickWindow* window);

/// All the lists above, in one: what a layout test asserts is empty.
QStringList layoutFaults(QQuickWindow* window);

/// The item's name for a fault line: "name (Type) in owner < owner's owner".
QString describeItem(const QQuickItem* item);

} // namespace quendral::testing_support
