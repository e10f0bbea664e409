import QtQuick
import QuendralMornex

// The run logs or run results sheet as a fixed 1180 by 820 modal window. Its
// backend belongs to the main view and starts afresh every time it opens.
SheetWindow {
    id: sheetWindow

    required property ContentView contentView
    readonly property RunFilesSheet backend: contentView === null ? null
                                            : sheet === SheetRouter.RunLogsSheet ? contentView.runLogsSheet
                                                                                 : contentView.runResultsSheet

    title: backend ? backend.title : ""
    // Every opening starts afresh.
    onBackendChanged: if (backend) backend.open()

    view: Component {
        RunFilesSheetView {
            sheet: sheetWindow.backend
            onCloseRequested: sheetWindow.close()
        }
    }
}
