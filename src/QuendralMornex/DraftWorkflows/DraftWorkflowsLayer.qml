import QtQuick
import QuendralMornex

// What the draft workflows need of the main window itself: the save panel
// that asks where a copy of the latest results file goes.
Item {
    id: workflowsLayer

    property DraftWorkflowController workflows: null

    FileSavePanel {
        id: resultsSavePanel
        objectName: "resultsExportSavePanel"
        onExported: destination => workflowsLayer.workflows.finishResultsExport(destination)
        onExportFailed: message => workflowsLayer.workflows.failResultsExport(message)
    }

    Connections {
        target: workflowsLayer.workflows
        function onResultsExportRequested(source, contentTypes) {
            resultsSavePanel.exportCopy(source, contentTypes)
        }
    }
}
