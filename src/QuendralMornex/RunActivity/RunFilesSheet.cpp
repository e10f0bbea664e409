#include "QuendralMornex/RunActivity/RunFilesSheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <exception>
#include <optional>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogAndResultFiles.h"

namespace quendral {

namespace {

/// At most so many bytes of the first screenful, so that checking it never grows with the file.
constexpr std::size_t firstScreenfulMaxBytes = 64 * 1024;
/// The lines after the first screenful reach the preview this many at a time.
constexpr std::size_t previewBatchLineCount = 5000;

QString runFilesText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A file error as what failed ("The log file could not be read") and its
/// reason, never the file's path (the sheet names the file); any other
/// failure as its own sentence.
QString runFilesErrorText(const std::exception_ptr& error, RunFilesSheet::Kind kind, std::string_view done)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception&) {
        return QString::fromStdString(failureSentence("The " + std::string(RunFilesSheetRules::texts(kind).fileNoun) +
                                                          " could not be " + std::string(done),
                                                      error));
    } catch (...) {
        return QStringLiteral("The file could not be read.");
    }
}

/// Why the shown file could not be opened.
QString openFailure(const std::exception_ptr& error, RunFilesSheet::Kind kind)
{
    return runFilesErrorText(error, kind, "read");
}

/// The selected rows, ascending (listing order), read from the selection's
/// ranges: a long list costs only what is selected.
std::vector<int> runFilesSelectedRows(const QItemSelectionModel& selection, const RunFilesModel& files)
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selection.selection()) {
        for (int row = std::max(range.top(), 0); row <= std::min(range.bottom(), files.count() - 1); ++row) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

/// The selection of exactly these listed rows, one range per run of
/// neighbouring rows: a whole long list selected is one range.
QItemSelection runFilesSelectionOfRows(const RunFilesModel& files, std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    QItemSelection chosen;
    std::size_t at = 0;
    while (at < rows.size()) {
        std::size_t end = at;
        while (end + 1 < rows.size() && rows[end + 1] <= rows[end] + 1) ++end;
        if (rows[at] >= 0 && rows[end] < files.count()) chosen.select(files.index(rows[at]), files.index(rows[end]));
        at = end + 1;
    }
    return chosen;
}

} // namespace

RunFilesSheet::RunFilesSheet(Kind kind, AppStore& store, QObject* parent) : QObject(parent), kind_(kind), store_(store)
{
    connect(&selection_, &QItemSelectionModel::selectionChanged, this, [this] {
        if (isApplyingSelection_) return;
        loadSelectedContent();
        emit changed();
    });
    showMessage(RunFilesSheetRules::texts(kind_).initialPreviewText);
}

RunFilesSheet::~RunFilesSheet() { jobs_.close(); }

std::filesystem::path RunFilesSheet::folder() const
{
    return kind_ == Kind::logs ? store_.locations().logsDirectoryPath : store_.locations().resultsDirectoryPath;
}

QString RunFilesSheet::title() const { return runFilesText(RunFilesSheetRules::texts(kind_).title); }
QString RunFilesSheet::subtitle() const { return runFilesText(RunFilesSheetRules::texts(kind_).subtitle); }
QString RunFilesSheet::folderLine() const
{
    return runFilesText(RunFilesSheetRules::texts(kind_).folderLabel) + QString::fromStdString(folder().string());
}
QString RunFilesSheet::listTitle() const { return runFilesText(RunFilesSheetRules::texts(kind_).listTitle); }
QString RunFilesSheet::emptyListText() const { return runFilesText(RunFilesSheetRules::texts(kind_).emptyListText); }
QString RunFilesSheet::confirmationTitle() const { return runFilesText(RunFilesSheetRules::confirmDeleteTitle); }
QStringList RunFilesSheet::downloadContentTypes() const
{
    return {runFilesText(RunFilesSheetRules::downloadContentType)};
}

QString RunFilesSheet::previewTitle() const
{
    if (!shownFile_) return runFilesText(RunFilesSheetRules::previewTitleWithoutFile);
    return QString::fromStdString(shownFile_->filename().string());
}

QUrl RunFilesSheet::shownFileURL() const
{
    return shownFile_ ? QUrl::fromLocalFile(QString::fromStdString(shownFile_->string())) : QUrl();
}

int RunFilesSheet::selectedCount() const { return static_cast<int>(runFilesSelectedRows(selection_, files_).size()); }

std::vector<std::string> RunFilesSheet::selectedFileIDs() const
{
    std::vector<std::string> ids;
    for (int row : runFilesSelectedRows(selection_, files_)) {
        ids.push_back(files_.fileIDs()[static_cast<std::size_t>(row)]);
    }
    return ids;
}

QString RunFilesSheet::confirmationMessage() const
{
    return QString::fromStdString(
        RunFilesSheetRules::confirmationMessage(pendingDelete_ ? pendingDelete_->files.size() : 0));
}

void RunFilesSheet::open()
{
    jobs_.cancelAll();
    pendingDelete_.reset();
    showingAlert_ = false;
    alertTitle_.clear();
    alertMessage_.clear();
    anchorRow_ = -1;
    isApplyingSelection_ = true;
    selection_.clear();
    files_.setFiles({});
    isApplyingSelection_ = false;
    shownFile_.reset();
    showMessage(RunFilesSheetRules::texts(kind_).initialPreviewText);
    emit changed();
    refresh();
}

void RunFilesSheet::refresh()
{
    isListing_ = true;
    emit changed();
    const std::filesystem::path listedFolder = folder();
    jobs_.startReplacing(
        "list",
        [listedFolder](const AsyncJobs::Context&) {
            return RunFilesModel::describe(RunUsageReportingCoordinator::listFiles(listedFolder));
        },
        [this](std::vector<RunFilesModel::Row> rows) { listed(std::move(rows)); },
        [this](std::exception_ptr) { listed({}); });
}

void RunFilesSheet::listed(std::vector<RunFilesModel::Row> rows)
{
    const std::vector<std::string> previouslySelected = selectedFileIDs();
    isApplyingSelection_ = true;
    files_.setRows(std::move(rows));
    const auto kept = RunFilesSheetRules::selectionAfterListing(
        files_.fileIDs(), std::set<std::string>(previouslySelected.begin(), previouslySelected.end()));
    std::vector<int> keptRows;
    for (int row = 0; row < files_.count(); ++row) {
        if (kept.count(files_.fileIDs()[static_cast<std::size_t>(row)]) > 0) keptRows.push_back(row);
    }
    selection_.select(runFilesSelectionOfRows(files_, std::move(keptRows)), QItemSelectionModel::ClearAndSelect);
    isApplyingSelection_ = false;
    isListing_ = false;
    // The preview follows the listing even when the selection did not change.
    loadSelectedContent();
    emit changed();
}

void RunFilesSheet::clickFile(int row, bool toggle, bool extend)
{
    if (row < 0 || row >= files_.count()) return;
    const QModelIndex index = files_.index(row);
    if (extend && anchorRow_ >= 0 && anchorRow_ < files_.count()) {
        const QItemSelection range(files_.index(std::min(anchorRow_, row)), files_.index(std::max(anchorRow_, row)));
        selection_.select(range, toggle ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    } else if (toggle) {
        selection_.select(index, QItemSelectionModel::Toggle);
        anchorRow_ = row;
    } else {
        selection_.select(index, QItemSelectionModel::ClearAndSelect);
        anchorRow_ = row;
    }
    selection_.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void RunFilesSheet::selectRows(const std::vector<int>& rows)
{
    std::vector<int> listedRows;
    for (int row : rows) {
        if (row >= 0 && row < files_.count()) listedRows.push_back(row);
    }
    selection_.select(runFilesSelectionOfRows(files_, std::move(listedRows)), QItemSelectionModel::ClearAndSelect);
}

void RunFilesSheet::showMessage(std::string_view message) { preview_.setText(message); }

void RunFilesSheet::loadSelectedContent()
{
    const auto primary = RunFilesSheetRules::primarySelectedIndex(files_.fileIDs(), [this] {
        const auto ids = selectedFileIDs();
        return std::set<std::string>(ids.begin(), ids.end());
    }());
    if (!primary) {
        shownFile_.reset();
        isLoadingPreview_ = false;
        jobs_.startReplacing(
            "preview", [](const AsyncJobs::Context&) {}, [] {}, [](std::exception_ptr) {});
        showMessage(RunFilesSheetRules::previewTextWithoutFile(kind_, files_.count() > 0));
        emit changed();
        return;
    }
    // The file is the shown one before it is read: a failed read keeps its
    // name in the title and its download.
    const std::filesystem::path file = files_.fileIDs()[*primary];
    shownFile_ = file;
    isLoadingPreview_ = true;
    emit changed();
    const std::filesystem::path inFolder = folder();
    const Kind kind = kind_;
    const std::string domain(RunFilesSheetRules::texts(kind_).errorDomain);
    const std::uint64_t generation = ++previewGeneration_;
    jobs_.startReplacing(
        "preview",
        [this, file, inFolder, kind, domain,
         generation](const AsyncJobs::Context& job) -> std::optional<TextLinesModel::Lines> {
            // A log still being written ends in a partial line: it is left out.
            const std::string text = RunUsageReportingCoordinator::readUncheckedTextFile(file, inFolder, domain,
                                                                                         kind == Kind::logs);
            // The first screenful is checked and shown at once; a longer file's
            // rest is checked and cut here, and handed over in batches.
            const std::string_view first = TextLinesModel::firstLines(text, firstScreenfulLineCount,
                                                                      firstScreenfulMaxBytes);
            RunUsageReportingCoordinator::requireUtf8Text(file, first);
            if (first.size() == text.size()) return TextLinesModel::splitLines(text);
            const std::string_view rest = std::string_view(text).substr(first.size());
            TextLinesModel::Lines firstLines = TextLinesModel::splitLines(first);
            // Lines wholly shown; a last line cut by the byte limit is shown again whole.
            const auto wholeLines = static_cast<int>(std::count(first.begin(), first.end(), '\n'));
            const bool isCurrent = job.onUiThread([this, generation, &firstLines] {
                if (generation != previewGeneration_ || !isLoadingPreview_) return false;
                preview_.setLines(std::move(firstLines));
                return true;
            });
            if (!isCurrent) return std::nullopt;
            RunUsageReportingCoordinator::requireUtf8Text(file, rest);
            std::size_t lineCount = 1;
            for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lineCount;
            // Room for every line at once, so that no batch moves the lines before it.
            job.onUiThread([this, generation, lineCount] {
                if (generation == previewGeneration_) preview_.reserveLines(lineCount);
            });
            const std::size_t wholeBytes = first.rfind('\n') == std::string_view::npos ? 0 : first.rfind('\n') + 1;
            std::string_view remaining = std::string_view(text).substr(wholeBytes);
            std::optional<int> replaceFrom = wholeLines;
            while (!remaining.empty()) {
                job.token().throwIfCancelled();
                const std::string_view batch = TextLinesModel::firstLines(remaining, previewBatchLineCount);
                remaining.remove_prefix(batch.size());
                TextLinesModel::Lines lines = TextLinesModel::splitLines(batch);
                const bool stillCurrent = job.onUiThread([this, generation, &lines, replaceFrom] {
                    if (generation != previewGeneration_ || !isLoadingPreview_) return false;
                    preview_.replaceLinesFrom(replaceFrom.value_or(preview_.count()), std::move(lines));
                    return true;
                });
                if (!stillCurrent) return std::nullopt;
                replaceFrom.reset();
            }
            return std::nullopt;
        },
        [this](std::optional<TextLinesModel::Lines> lines) {
            isLoadingPreview_ = false;
            if (lines) preview_.setLines(std::move(*lines));
            emit changed();
        },
        [this](std::exception_ptr error) {
            isLoadingPreview_ = false;
            preview_.setLines({});
            raiseAlert(runFilesText(RunFilesSheetRules::texts(kind_).openFailureTitle), openFailure(error, kind_));
        });
}

void RunFilesSheet::deleteSelected()
{
    std::vector<std::filesystem::path> pending;
    for (const auto& id : selectedFileIDs()) pending.emplace_back(id);
    if (pending.empty()) return;
    pendingDelete_ = PendingDelete{std::move(pending)};
    emit changed();
}

void RunFilesSheet::deleteAll()
{
    if (files_.count() == 0) return;
    std::vector<std::filesystem::path> pending;
    for (const auto& id : files_.fileIDs()) pending.emplace_back(id);
    pendingDelete_ = PendingDelete{std::move(pending)};
    emit changed();
}

void RunFilesSheet::cancelDelete()
{
    pendingDelete_.reset();
    emit changed();
}

void RunFilesSheet::confirmDelete()
{
    if (!pendingDelete_) return;
    const PendingDelete pending = std::move(*pendingDelete_);
    pendingDelete_.reset();
    const auto keep = RunFilesSheetRules::logsInUse(store_.operationLocks(), store_.runs()->isRunInProgress()
                                                                                 ? store_.runs()->lastRunLogFilePath()
                                                                                 : std::optional<std::string>());
    try {
        const auto outcome = RunFilesSheetRules::deleteListedFiles(pending.files, folder(),
                                                                   RunFilesSheetRules::texts(kind_).errorDomain, keep);
        raiseAlert(runFilesText(RunFilesSheetRules::deleteCompleteTitle),
                   QString::fromStdString(RunFilesSheetRules::deleteCompleteMessage(kind_, outcome)));
        refresh();
    } catch (const std::exception&) {
        raiseAlert(runFilesText(RunFilesSheetRules::deleteFailedTitle),
                   runFilesErrorText(std::current_exception(), kind_, "deleted"));
    }
}

void RunFilesSheet::downloadSucceeded(const QUrl& destination)
{
    raiseAlert(
        runFilesText(RunFilesSheetRules::downloadCompleteTitle),
        QString::fromStdString(RunFilesSheetRules::downloadCompleteMessage(destination.toLocalFile().toStdString())));
}

void RunFilesSheet::downloadFailed(const QString& message)
{
    raiseAlert(runFilesText(RunFilesSheetRules::downloadFailedTitle), message);
}

void RunFilesSheet::raiseAlert(const QString& title, const QString& message)
{
    alertTitle_ = title;
    alertMessage_ = message;
    showingAlert_ = true;
    emit changed();
}

void RunFilesSheet::dismissAlert()
{
    if (!showingAlert_) return;
    showingAlert_ = false;
    emit changed();
}

void RunFilesSheet::waitForWork()
{
    QElapsedTimer timer;
    timer.start();
    while ((isListing_ || isLoadingPreview_) && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::yieldCurrentThread();
    }
}

} // namespace quendral
