import QtQuick
import QuendralMornex

Rectangle {
    UsedButton{ }
}
