import QtQuick
import QuendralMornex

Item {
    // LonelyCard { } was here once.
    UsedCard { } // CommentedCard { } sat beside it once.
    Loader { source: Qt.resolvedUrl("../Sheets/RoutedSheet.qml") }
    Text { objectName: "QuotedCard"; text: "Drop a QuotedCard { } here" }
    Text { text: `Drop a TemplateCard { } on ${"this"} one` }
    Loader { source: Qt.resolvedUrl(`../Sheets/TemplateSheet.qml`) }
    Loader { source: `qrc://${"/QuendralMornex"}/Components/TemplatePanel.qml` }
}
