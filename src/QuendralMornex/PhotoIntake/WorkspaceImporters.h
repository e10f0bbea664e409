#pragma once
// The main window's three photo importers: into the photo library, into one
// row of the run, and into a saved draft under edit. Each is the platform's
// file panel (WorkspaceImportersLayer.qml) for several image files, shown
// while its flag or target in the main view's state is set. Closing a panel
// clears that value; choosing files hands them to the store (or, for a
// draft, to the draft's working photo list). A failed pick is told in the
// store's last error with the importer's own prefix.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

class AppStore;
class MainViewState;

class WorkspaceImporters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its importers.")

    Q_PROPERTY(bool libraryImporterOpen READ libraryImporterOpen NOTIFY presentationChanged)
    Q_PROPERTY(bool rowImporterOpen READ rowImporterOpen NOTIFY presentationChanged)
    Q_PROPERTY(bool draftImporterOpen READ draftImporterOpen NOTIFY presentationChanged)
    /// One filter: every image type this desktop knows.
    Q_PROPERTY(QStringList imageNameFilters READ imageNameFilters CONSTANT)

public:
    enum Importer { LibraryImporter, RowImporter, DraftImporter };
    Q_ENUM(Importer)

    /// `viewState` and `store` outlive the importers.
    WorkspaceImporters(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);

    bool libraryImporterOpen() const;
    bool rowImporterOpen() const;
    bool draftImporterOpen() const;
    static QStringList imageNameFilters();

    /// The panel closed with files chosen. Non-local addresses fail the pick.
    Q_INVOKABLE void finish(quendral::WorkspaceImporters::Importer importer, const QList<QUrl>& files);
    /// The panel closed without a choice: its flag or target is cleared.
    Q_INVOKABLE void cancel(quendral::WorkspaceImporters::Importer importer);
    /// The files, or why the pick failed.
    void complete(Importer importer, const std::vector<std::filesystem::path>& files,
                  const std::optional<std::string>& failure = std::nullopt);

    /// What stages photos into a saved draft's working list and queues its
    /// autosave (the draft editor's). Until one is given the photos are
    /// staged here, through the draft photo workspace's own rule, and
    /// `savedDraftAutosaveRequested` asks for the autosave.
    void setStageSavedDraftPhotos(
        std::function<void(const Uuid& draftID, const std::vector<std::filesystem::path>& files)> stage)
    {
        stageSavedDraftPhotos_ = std::move(stage);
    }

    /// Copies the files into the draft's working photos off the UI thread,
    /// as many as the draft has room for (a saved draft's file drop too).
    void stageIntoDraftPhotos(const Uuid& draftID, const std::vector<std::filesystem::path>& files);

signals:
    void presentationChanged();
    void savedDraftAutosaveRequested(const quendral::Uuid& draftID);

private:
    MainViewState& viewState_;
    AppStore& store_;
    std::function<void(const Uuid&, const std::vector<std::filesystem::path>&)> stageSavedDraftPhotos_;
};

} // namespace quendral
