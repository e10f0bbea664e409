import QtQuick
import QuendralMornex

Item {
    AllowedChild { }
}
