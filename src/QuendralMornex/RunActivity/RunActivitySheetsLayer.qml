import QtQuick
import QuendralMornex

// The run logs and run results sheets, shown while the sheet router says
// they are up, each over its backend in the main view.
Item {
    id: sheetsLayer

    property ContentView contentView: null
    readonly property SheetRouter router: contentView ? contentView.sheets : null

    SheetSlot {
        router: sheetsLayer.router
        objectName: "runLogsSheetSlot"
        sheet: SheetRouter.RunLogsSheet
        sheetSource: Qt.resolvedUrl("RunFilesSheetWindow.qml")
        sheetProperties: ({
            router: sheetsLayer.router,
            sheet: SheetRouter.RunLogsSheet,
            contentView: sheetsLayer.contentView
        })
    }
    SheetSlot {
        router: sheetsLayer.router
        objectName: "runResultsSheetSlot"
        sheet: SheetRouter.RunResultsSheet
        sheetSource: Qt.resolvedUrl("RunFilesSheetWindow.qml")
        sheetProperties: ({
            router: sheetsLayer.router,
            sheet: SheetRouter.RunResultsSheet,
            contentView: sheetsLayer.contentView
        })
    }
}
