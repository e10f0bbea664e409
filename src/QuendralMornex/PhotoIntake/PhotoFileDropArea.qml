import QtQuick
import QuendralMornex

// Where photos from outside the program land: over the photo library and the
// fixed-count intake. While a run is in progress the drag is refused; a drop
// hands its file addresses and any image data to the resolver, which imports
// what is an image and tells the seller when nothing was.
DropArea {
    id: area

    property DroppedFileResolver resolver
    /// Files from outside are over the area (the library's highlight).
    readonly property bool targeted: containsDrag

    onEntered: drag => {
        if (!area.resolver || !area.resolver.canAcceptDrop() || (!drag.hasUrls && !area.offersImageData(drag.formats)))
            drag.accepted = false
    }
    onDropped: drop => {
        if (!area.resolver) {
            drop.accepted = false
            return
        }
        // The resolver reads file addresses first and the image data only without them.
        const imageData = {}
        for (const format of drop.formats) {
            if (format.startsWith("image/"))
                imageData[format] = drop.getDataAsArrayBuffer(format)
        }
        const accepted = area.resolver.importDroppedItemsIntoPool(drop.urls, imageData)
        if (accepted)
            drop.acceptProposedAction()
        else
            drop.accepted = false
    }

    function offersImageData(formats) {
        for (const format of formats) {
            if (format.startsWith("image/"))
                return true
        }
        return false
    }
}
