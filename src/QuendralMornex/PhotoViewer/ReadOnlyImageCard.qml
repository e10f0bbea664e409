import QtQuick
import QuendralMornex

// A photo inside an item row.
ImportedPhotoCard {
    thumbnailHeight: 94
    maxPixelSize: 260
    shadowOpacity: 0.05
    showsImportTime: false
    implicitWidth: density.rowCardWidth
}
