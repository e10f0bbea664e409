import QtQuick
import QuendralMornex

Item {
    OrphanChild { }
}
