import QtQuick
import QuendralMornex

// A photo of the photo library or the fixed-count intake list.
ImportedPhotoCard {
    thumbnailHeight: 88
    maxPixelSize: 240
    shadowOpacity: 0.06
    showsImportTime: true
}
