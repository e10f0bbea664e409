// A run's results files. The writers themselves live in the workflow layer;
// the store adds what only it holds: the rows' statuses and notes, and where
// the results folder is.

#include "QuendralMornex/RunStore/RunStore.h"

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

#include "QuendralWorkflowCore/RunLifecycle/RunResultsCSVWriter.h"

namespace quendral {

RunStore::RunResultsFileStoreState RunStore::runResultsFileStoreState() const
{
    return {.queueStatusByRowID = root_.photoLibrary()->rowQueueStatusByRowID(),
            .rowNotesByRowID = root_.photoLibrary()->rowNotesByRowID(),
            .resultsFolder = root_.locations().resultsDirectoryPath};
}

std::filesystem::path RunStore::writeRunResultsCSV(const RunResultsCSVRequest& run,
                                                   const RunContextDefinition& runContext, const std::string& model)
{
    return writeRunResultsCSV(run, runResultsFileStoreState(), runContext, model);
}

std::filesystem::path RunStore::writeRunResultsCSV(const RunResultsCSVRequest& run,
                                                   const RunResultsFileStoreState& store,
                                                   const RunContextDefinition& runContext, const std::string& model)
{
    // The run's callbacks keep the store's statuses in step row by row, so they
    // are the ones a stopped run leaves behind.
    const std::string text = RunResultsCSVWriter::draftBuilderResultsText({
        .runContext = runContext,
        .model = model,
        .rowSnapshot = run.rowSnapshot,
        .rowRunResultsByRowID = run.rowRunResultsByRowID,
        .queueStatusByRowID = store.queueStatusByRowID,
        .rowRunStartedAtByRowID = run.rowRunStartedAtByRowID,
        .rowRunEndedAtByRowID = run.rowRunEndedAtByRowID,
        .rowNotesByRowID = store.rowNotesByRowID,
    });
    return RunResultsCSVWriter::writeResultsFile(store.resultsFolder, run.runStartedAt, text);
}

std::filesystem::path RunStore::writeFastIdentificationResultsCSV(const RunResultsCSVRequest& run,
                                                                  const RunSessionConfiguration& configuration)
{
    return writeFastIdentificationResultsCSV(run, configuration, root_.locations().resultsDirectoryPath);
}

std::filesystem::path RunStore::writeFastIdentificationResultsCSV(const RunResultsCSVRequest& run,
                                                                  const RunSessionConfiguration& configuration,
                                                                  const std::filesystem::path& resultsFolder)
{
    const std::string text = RunResultsCSVWriter::fastIdentificationResultsText({
        .categorySuggestionsEnabled = configuration.categorySuggestionsEnabled,
        .rowSnapshot = run.rowSnapshot,
        .rowRunResultsByRowID = run.rowRunResultsByRowID,
        .queueStatusByRowID = run.queueStatusByRowID,
    });
    return RunResultsCSVWriter::writeResultsFile(resultsFolder, run.runStartedAt, text);
}

} // namespace quendral
