import QtQuick
import QuendralMornex

// The faces of one AI usage table's cells, worked out once for the table, not
// once a cell (a table's rows land together, ten cells a row): the header's,
// and the values' at the table's size in the table's face or the system's
// fixed-width face (token counts), semibold.
QtObject {
    property real size: 12

    readonly property font header: AppFonts.font(AppFonts.demiBold, 11)
    readonly property font value: AppFonts.font(AppFonts.medium, size)
    // "monospace" is the system's fixed-width face through fontconfig.
    readonly property font monospaced: Qt.font({family: "monospace", weight: Font.DemiBold, pixelSize: size})
}
