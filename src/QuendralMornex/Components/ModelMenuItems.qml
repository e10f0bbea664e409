import QtQuick
import QtQuick.Controls

// The items of a menu made from a model, in the model's order. Made inside an
// asynchronous Loader, an Instantiator hands its objects over as each one is
// finished, not in the model's order (0, 5, 1, 4, 2, 3 for six): putting each
// at its own index would leave them in that order. Each goes in after the
// objects of lower index already in the menu, behind the menu's own leading
// items, so the menu reads in the model's order however the items were made.
Instantiator {
    id: items

    /// The menu the items go into.
    property Menu targetMenu
    /// How many items of its own the menu holds before these (an "All" entry and its divider).
    property int leadingItemCount: 0

    onObjectAdded: (index, object) => {
        let position = items.leadingItemCount
        for (let earlier = 0; earlier < index; ++earlier) {
            if (items.objectAt(earlier))
                ++position
        }
        items.targetMenu.insertItem(position, object)
    }
    onObjectRemoved: (index, object) => items.targetMenu.removeItem(object)
}
