#pragma once
// The run logs sheet and the run results sheet: one backend, two
// configurations. It lists its folder on a worker (newest first), keeps the
// seller's multi-selection, shows the newest selected file line by line (read
// and cut on a worker), deletes the selected or all listed files after a
// confirmation, and reports a saved copy. The main view owns one of each and
// opens it afresh every time its sheet is presented; no state survives
// between openings.

#include <QItemSelectionModel>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/RunActivity/RunFilesModel.h"
#include "QuendralMornex/RunActivity/TextLinesModel.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/RunActivity/RunFilesSheetRules.h"

namespace quendral {

class AppStore;

class RunFilesSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run files sheets.")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    /// "Log directory: <path>".
    Q_PROPERTY(QString folderLine READ folderLine CONSTANT)
    Q_PROPERTY(QString listTitle READ listTitle CONSTANT)
    Q_PROPERTY(QString emptyListText READ emptyListText CONSTANT)
    Q_PROPERTY(quendral::RunFilesModel* files READ files CONSTANT)
    Q_PROPERTY(QItemSelectionModel* selection READ selection CONSTANT)
    Q_PROPERTY(quendral::TextLinesModel* preview READ preview CONSTANT)
    /// The shown file's name, or "Preview".
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY changed)
    /// The shown file; empty when none is shown.
    Q_PROPERTY(QUrl shownFileURL READ shownFileURL NOTIFY changed)
    Q_PROPERTY(bool canDownload READ canDownload NOTIFY changed)
    Q_PROPERTY(bool canDeleteSelected READ canDeleteSelected NOTIFY changed)
    Q_PROPERTY(bool canDeleteAll READ canDeleteAll NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool isListing READ isListing NOTIFY changed)
    Q_PROPERTY(bool isLoadingPreview READ isLoadingPreview NOTIFY changed)
    Q_PROPERTY(bool showingDeleteConfirmation READ showingDeleteConfirmation NOTIFY changed)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle CONSTANT)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY changed)
    Q_PROPERTY(bool showingAlert READ showingAlert NOTIFY changed)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY changed)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY changed)
    /// The MIME types the save panel offers.
    Q_PROPERTY(QStringList downloadContentTypes READ downloadContentTypes CONSTANT)

public:
    using Kind = RunFilesSheetRules::Kind;

    /// `store` outlives the sheet.
    RunFilesSheet(Kind kind, AppStore& store, QObject* parent = nullptr);
    ~RunFilesSheet() override;

    Kind kind() const { return kind_; }
    QString title() const;
    QString subtitle() const;
    QString folderLine() const;
    QString listTitle() const;
    QString emptyListText() const;
    RunFilesModel* files() { return &files_; }
    QItemSelectionModel* selection() { return &selection_; }
    TextLinesModel* preview() { return &preview_; }
    QString previewTitle() const;
    QUrl shownFileURL() const;
    bool canDownload() const { return shownFile_.has_value(); }
    bool canDeleteSelected() const { return selectedCount() > 0; }
    bool canDeleteAll() const { return files_.count() > 0; }
    int selectedCount() const;
    bool isListing() const { return isListing_; }
    bool isLoadingPreview() const { return isLoadingPreview_; }
    bool showingDeleteConfirmation() const { return pendingDelete_.has_value(); }
    QString confirmationTitle() const;
    QString confirmationMessage() const;
    bool showingAlert() const { return showingAlert_; }
    QString alertTitle() const { return alertTitle_; }
    QString alertMessage() const { return alertMessage_; }
    QStringList downloadContentTypes() const;

    /// The ids of the selected files, in listing order.
    std::vector<std::string> selectedFileIDs() const;
    /// The files as listed now, newest first.
    const std::vector<RunUsageReportingCoordinator::RunFileDescriptor>& listedFiles() const { return files_.files(); }

    /// The sheet as just opened: everything back to its first values, then a listing.
    Q_INVOKABLE void open();
    /// Lists the folder again (keeping what is still there selected) and shows the newest selected file.
    Q_INVOKABLE void refresh();
    /// A click on a row: alone it selects only that file; with `toggle` (Ctrl)
    /// it adds or removes it; with `extend` (Shift) it selects the range from
    /// the last plainly clicked file.
    Q_INVOKABLE void clickFile(int row, bool toggle, bool extend);
    /// Selects exactly these rows (tests, select-all).
    void selectRows(const std::vector<int>& rows);
    Q_INVOKABLE void deleteSelected();
    Q_INVOKABLE void deleteAll();
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    /// The save panel's outcomes; a cancelled panel reports nothing.
    Q_INVOKABLE void downloadSucceeded(const QUrl& destination);
    Q_INVOKABLE void downloadFailed(const QString& message);
    Q_INVOKABLE void dismissAlert();

    /// Runs queued results until the listing and the preview have arrived (tests and benchmarks).
    void waitForWork();

signals:
    void changed();

private:
    struct PendingDelete {
        std::vector<std::filesystem::path> files;
    };

    void listed(std::vector<RunFilesModel::Row> rows);
    void loadSelectedContent();
    void showMessage(std::string_view message);
    void raiseAlert(const QString& title, const QString& message);
    std::filesystem::path folder() const;

    Kind kind_;
    AppStore& store_;
    RunFilesModel files_;
    QItemSelectionModel selection_{&files_};
    TextLinesModel preview_;
    std::optional<std::filesystem::path> shownFile_;
    std::optional<PendingDelete> pendingDelete_;
    bool isListing_ = false;
    bool isLoadingPreview_ = false;
    /// Counts the previews asked for: a first screenful shows only while its preview is the latest.
    std::uint64_t previewGeneration_ = 0;
    /// More lines than a preview shows at once, so the first screenful is whole.
    static constexpr std::size_t firstScreenfulLineCount = 200;
    bool isApplyingSelection_ = false;
    bool showingAlert_ = false;
    QString alertTitle_;
    QString alertMessage_;
    int anchorRow_ = -1;
    /// Last member: goes first, so no result arrives at a half-gone sheet.
    AsyncJobs jobs_{2};
};

} // namespace quendral
