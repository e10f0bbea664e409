#include "QuendralMornex/PhotoIntake/PhotoIntake.h"

#include <QVariantMap>

#include <algorithm>
#include <utility>

#include "QuendralMornex/Components/AppButtonStyle.h"
#include "QuendralMornex/Components/ViewDensity.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/PhotoIntake/PhotoIntakeRules.h"
#include "QuendralWorkflowCore/PhotoWorkspace/ImageSelectionCoordinator.h"

namespace quendral {
namespace {

QString intakeText(const std::string& text) { return QString::fromStdString(text); }

QVariantMap emptyStateMap(const PhotoIntakeRules::EmptyState& state)
{
    return {{QStringLiteral("title"), intakeText(state.title)},
            {QStringLiteral("systemImage"), intakeText(state.systemImage)},
            {QStringLiteral("description"), intakeText(state.description)}};
}

int buttonStyleValue(RunWorkspaceBars::ButtonStyle style)
{
    switch (style) {
    case RunWorkspaceBars::ButtonStyle::primary: return AppButtonStyle::Primary;
    case RunWorkspaceBars::ButtonStyle::secondary: return AppButtonStyle::Secondary;
    case RunWorkspaceBars::ButtonStyle::ghost: return AppButtonStyle::Ghost;
    case RunWorkspaceBars::ButtonStyle::danger: return AppButtonStyle::Danger;
    }
    return AppButtonStyle::Secondary;
}

QVariantList fixedCountButtonList(const std::vector<PhotoIntakeRules::FixedCountButton>& buttons)
{
    QVariantList list;
    for (const auto& button : buttons) {
        list.push_back(QVariantMap{{QStringLiteral("action"), static_cast<int>(button.action)},
                                   {QStringLiteral("text"), intakeText(button.text)},
                                   {QStringLiteral("symbol"), intakeText(button.symbol)},
                                   {QStringLiteral("style"), buttonStyleValue(button.style)},
                                   {QStringLiteral("enabled"), button.isEnabled},
                                   {QStringLiteral("afterSpacer"), button.isAfterSpacer}});
    }
    return list;
}

std::optional<Uuid> parsedIntakeID(const QString& text) { return Uuid::parse(text.toStdString()); }

} // namespace

PhotoIntake::PhotoIntake(MainViewState& viewState, AppStore& store, MainViewDragState& dragState, Wiring wiring,
                         QObject* parent)
    : RowPhotosSource(parent),
      viewState_(viewState),
      store_(store),
      dragState_(dragState),
      wiring_(std::move(wiring)),
      library_(new PhotoLibraryModel(store, this)),
      rows_(new GroupRowsModel(store, viewState, this)),
      dropActions_(new PhotoDropActions(this))
{
    // The store's own moves: each refuses during a run and checks the group limit itself.
    dropActions_->store = {
        .isRunningRows = [this] { return store_.runs()->isRunInProgress(); },
        .moveRow = [this](Uuid dragged, Uuid target) { store_.photoLibrary()->moveRow(dragged, target); },
        .moveImagesFromPool =
            [this](const std::vector<Uuid>& imageIDs, Uuid toRow, std::optional<Uuid> before) {
                store_.photoLibrary()->moveDroppedImages(imageIDs, std::nullopt, toRow, before);
            },
        .moveImagesFromRow =
            [this](const PhotoDropStore::RowMove& move) {
                store_.photoLibrary()->moveDroppedImages(move.imageIDs, move.sourceRowID, move.targetRowID,
                                                         move.before);
            },
        .reorderRowImage =
            [this](Uuid rowID, Uuid movingImageID, std::optional<Uuid> before) {
                store_.photoLibrary()->reorderRowImage(rowID, movingImageID, before);
            },
    };
    RunStore* runs = store_.runs();
    for (auto signal : {&RunStore::isRunInProgressChanged, &RunStore::activeRunConfigurationChanged,
                        &RunStore::selectedRunContextIDChanged, &RunStore::runContextsChanged}) {
        connect(runs, signal, this, &PhotoIntake::changed);
    }
    PhotoLibraryStore* library = store_.photoLibrary();
    for (auto signal : {&PhotoLibraryStore::availableImagesChanged, &PhotoLibraryStore::rowsChanged,
                        &PhotoLibraryStore::selectedImageIDsChanged, &PhotoLibraryStore::fixedCountRowBuildPhaseChanged,
                        &PhotoLibraryStore::fixedCountBuiltRowsChanged}) {
        connect(library, signal, this, &PhotoIntake::changed);
    }
    connect(&store_, &AppStore::profileChanged, this, &PhotoIntake::changed);
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = viewState_.shellState();
        if (previous.isPoolFileDropTargeted != now.isPoolFileDropTargeted ||
            previous.mainScreenMode != now.mainScreenMode) {
            emit changed();
        }
    });
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        const DraftsViewState& now = viewState_.draftsState();
        if (previous.isPostRunCollapseMode != now.isPostRunCollapseMode ||
            previous.postRunWorkflowPresetID != now.postRunWorkflowPresetID) {
            emit changed();
        }
    });
}

const PhotoLibraryStore& PhotoIntake::photoLibrary() const { return *store_.photoLibrary(); }

const std::filesystem::path& PhotoIntake::photoFolder() const { return store_.backings().imageFolder; }

void PhotoIntake::setWiring(Wiring wiring)
{
    wiring_ = std::move(wiring);
    emit changed();
}

RunPresetID PhotoIntake::presetID() const
{
    return wiring_.selectedWorkflowPresetID ? wiring_.selectedWorkflowPresetID()
                                            : store_.runs()->activeRunConfiguration().presetID;
}

bool PhotoIntake::showsPostRun() const
{
    return wiring_.shouldShowPostRunListingWorkspace && wiring_.shouldShowPostRunListingWorkspace();
}

int PhotoIntake::panel() const
{
    switch (PhotoIntakeRules::runWorkspacePanel(showsPostRun(), presetID(), isRunningRows())) {
    case PhotoIntakeRules::RunWorkspacePanel::fastIDResults: return FastIDResults;
    case PhotoIntakeRules::RunWorkspacePanel::postRunDraftQueue: return PostRunDraftQueue;
    case PhotoIntakeRules::RunWorkspacePanel::rowsOnly: return RowsOnly;
    case PhotoIntakeRules::RunWorkspacePanel::libraryAndRows: return LibraryAndRows;
    }
    return LibraryAndRows;
}

bool PhotoIntake::isRunningRows() const { return store_.runs()->isRunInProgress(); }
bool PhotoIntake::isPoolFileDropTargeted() const { return viewState_.shellState().isPoolFileDropTargeted; }
bool PhotoIntake::isSingleExpandMode() const { return viewState_.draftsState().isPostRunCollapseMode; }

double PhotoIntake::libraryMinimumHeight() const
{
    const ViewDensity& density = ViewDensity::mainWindow();
    return PhotoIntakeRules::splitHeights(density.poolSectionHeight, density.rowImageStripHeight).libraryMinimum;
}

double PhotoIntake::libraryIdealHeight() const
{
    const ViewDensity& density = ViewDensity::mainWindow();
    return PhotoIntakeRules::splitHeights(density.poolSectionHeight, density.rowImageStripHeight).libraryIdeal;
}

double PhotoIntake::rowsMinimumHeight() const
{
    const ViewDensity& density = ViewDensity::mainWindow();
    return PhotoIntakeRules::splitHeights(density.poolSectionHeight, density.rowImageStripHeight).rowsMinimum;
}

namespace {

PhotoIntakeRules::SplitHeights photoIntakeSplitHeightsIn(double sharedHeight)
{
    const ViewDensity& density = ViewDensity::mainWindow();
    // The library keeps at least its photo strip's height.
    return PhotoIntakeRules::fittedSplitHeights(
        PhotoIntakeRules::splitHeights(density.poolSectionHeight, density.rowImageStripHeight), sharedHeight,
        density.poolSectionHeight);
}

} // namespace

double PhotoIntake::libraryMinimumHeightIn(double sharedHeight) const
{
    return photoIntakeSplitHeightsIn(sharedHeight).libraryMinimum;
}

double PhotoIntake::libraryIdealHeightIn(double sharedHeight) const
{
    return photoIntakeSplitHeightsIn(sharedHeight).libraryIdeal;
}

QVariantMap PhotoIntake::libraryEmptyState() const { return emptyStateMap(PhotoIntakeRules::libraryEmptyState()); }

QString PhotoIntake::rowsTitle() const
{
    return intakeText(
        PhotoIntakeRules::rowsCardTitle(PhotoIntakeRules::isLiveRowsCard(isRunningRows(), showsPostRun())));
}

QVariantMap PhotoIntake::rowsEmptyState() const
{
    return emptyStateMap(
        PhotoIntakeRules::rowsCardEmptyState(PhotoIntakeRules::isLiveRowsCard(isRunningRows(), showsPostRun()),
                                             runPresetDefinition(presetID()).workflowName));
}

QString PhotoIntake::workflowStyle() const
{
    return runPresetDefinition(presetID()).workflowStyle() == RunPresetWorkflowStyle::fastID
               ? QStringLiteral("fastID")
               : QStringLiteral("draftBuilder");
}

bool PhotoIntake::isFixedCountIntakeActive() const { return store_.isFixedCountIntakeActive(); }

QVariantList PhotoIntake::fixedCountIntakeButtons() const
{
    const PhotoLibraryStore& library = *store_.photoLibrary();
    return fixedCountButtonList(
        PhotoIntakeRules::fixedCountIntakeButtons({.workflowName = runPresetDefinition(presetID()).workflowName,
                                                   .availableImageCount = library.availableImages().size(),
                                                   .selectedImageCount = library.selectedImageIDs().size(),
                                                   .isRunningRows = isRunningRows()}));
}

QVariantList PhotoIntake::fixedCountReviewButtons() const
{
    return fixedCountButtonList(
        PhotoIntakeRules::fixedCountReviewButtons({.presetID = presetID(),
                                                   .workflowName = runPresetDefinition(presetID()).workflowName,
                                                   .builtRowCount = store_.photoLibrary()->fixedCountBuiltRows().size(),
                                                   .isRunningRows = isRunningRows(),
                                                   .canStartRun = store_.canStartRun()}));
}

QString PhotoIntake::fixedCountIntakeSubtitle() const
{
    const auto count = fixedPhotoCount(store_.runs()->activeRunConfiguration().photosPerRowOption);
    return intakeText(PhotoIntakeRules::fixedCountIntakeSubtitle(count.value_or(0)));
}

QString PhotoIntake::fixedCountIntakeWarning() const
{
    return intakeText(store_.fixedCountIntakeBuildWarningMessage().value_or(std::string()));
}

QVariantMap PhotoIntake::fixedCountIntakeEmptyState() const
{
    return emptyStateMap(PhotoIntakeRules::fixedCountIntakeEmptyState(runPresetDefinition(presetID()).workflowName));
}

QString PhotoIntake::fixedCountReviewSubtitle() const
{
    return intakeText(PhotoIntakeRules::fixedCountReviewSubtitle(runPresetDefinition(presetID()).workflowName));
}

QString PhotoIntake::fixedCountReviewWarning() const
{
    return intakeText(
        PhotoIntakeRules::fixedCountCredentialsWarning(presetID(), store_.canStartRun()).value_or(std::string()));
}

QVariantMap PhotoIntake::fixedCountReviewEmptyState() const
{
    return emptyStateMap(PhotoIntakeRules::fixedCountReviewEmptyState());
}

QVariantList PhotoIntake::fixedCountBuiltRows() const
{
    QVariantList list;
    int number = 0;
    for (const ImageRow& row : store_.photoLibrary()->fixedCountBuiltRows()) {
        ++number;
        list.push_back(QVariantMap{
            {QStringLiteral("rowID"), intakeText(row.id.uuidString())},
            {QStringLiteral("groupTag"), intakeText(PhotoIntakeRules::groupNumberTag(number))},
            {QStringLiteral("photoCountTag"), intakeText(PhotoIntakeRules::photoCountTag(row.images.size()))}});
    }
    return list;
}

// --- The photo library ---------------------------------------------------------------------

void PhotoIntake::toggleLibrarySelection(const QString& imageID)
{
    const auto id = parsedIntakeID(imageID);
    if (!id) return;
    const auto& images = store_.photoLibrary()->availableImages();
    const auto image = std::find_if(images.begin(), images.end(), [&](const ImportedImage& i) { return i.id == *id; });
    if (image != images.end()) store_.photoLibrary()->toggleSelection(*image);
}

QString PhotoIntake::beginLibraryDrag(const QString& imageID)
{
    const auto id = parsedIntakeID(imageID);
    if (!id) return {};
    const PhotoLibraryStore& library = *store_.photoLibrary();
    const std::vector<Uuid> carried = PhotoIntakeRules::draggedImageIDs(
        ImageSelectionCoordinator::orderedSelectedPoolImageIDs(library.availableImages(), library.selectedImageIDs()),
        *id);
    dragState_.draggedImageContext = DraggedImageContext{.imageIDs = carried, .sourceRowID = std::nullopt};
    dragState_.notifyChanged();
    return intakeText(carried.front().uuidString());
}

bool PhotoIntake::acceptsLibraryDrag() const
{
    if (dragState_.draggedImageContext) return true;
    if (dragState_.isDragging()) return false;
    return !wiring_.canAcceptFileDrop || wiring_.canAcceptFileDrop();
}

bool PhotoIntake::dropOnLibrary(const QList<QUrl>& urls, const QVariantMap& imageDataByFormat)
{
    setPoolFileDropTargeted(false);
    if (dragState_.draggedImageContext) {
        const DraggedImageContext context = *dragState_.draggedImageContext;
        dragState_.draggedImageContext.reset();
        dragState_.notifyChanged();
        return store_.photoLibrary()->moveImagesToPool(context.imageIDs, context.sourceRowID);
    }
    // Any other drag of this window (a group's handle) is not a file drop.
    if (dragState_.isDragging()) return false;
    return wiring_.importDroppedFiles && wiring_.importDroppedFiles(urls, imageDataByFormat);
}

void PhotoIntake::setPoolFileDropTargeted(bool targeted)
{
    viewState_.updateShellState([targeted](ShellViewState& shell) { shell.isPoolFileDropTargeted = targeted; });
}

// --- The group rows --------------------------------------------------------------------------

void PhotoIntake::toggleRowPhotoSelection(const QString& rowID, const QString& imageID)
{
    const auto row = parsedIntakeID(rowID);
    const auto image = parsedIntakeID(imageID);
    if (row && image) store_.photoLibrary()->toggleRowImageSelection(*row, *image);
}

QString PhotoIntake::beginRowPhotoDrag(const QString& rowID, const QString& imageID)
{
    const auto rowIDValue = parsedIntakeID(rowID);
    const auto image = parsedIntakeID(imageID);
    if (!rowIDValue || !image) return {};
    const PhotoLibraryStore& library = *store_.photoLibrary();
    const std::vector<Uuid> carried = PhotoIntakeRules::draggedImageIDs(
        ImageSelectionCoordinator::orderedSelectedRowImageIDs(library.rowWithID(*rowIDValue),
                                                              library.selectedRowImageIDsByRow(), *rowIDValue),
        *image);
    dragState_.draggedImageContext = DraggedImageContext{.imageIDs = carried, .sourceRowID = *rowIDValue};
    dragState_.notifyChanged();
    return intakeText(carried.front().uuidString());
}

QString PhotoIntake::beginRowDrag(const QString& rowID)
{
    const auto id = parsedIntakeID(rowID);
    if (!id) return {};
    dragState_.beginRowDrag(intakeText(id->uuidString()));
    return MainViewDragState::rowLinkPrefix() + intakeText(id->uuidString());
}

void PhotoIntake::endDrag() { dragState_.endDrag(); }

void PhotoIntake::toggleRowExpansion(const QString& rowID)
{
    const auto id = parsedIntakeID(rowID);
    if (!id) return;
    viewState_.updateShellState([&](ShellViewState& shell) {
        shell.expandedRunRowID = PhotoIntakeRules::toggledExpandedRow(shell.expandedRunRowID, *id);
    });
}

void PhotoIntake::setRowNote(const QString& rowID, const QString& note)
{
    const auto id = parsedIntakeID(rowID);
    if (id) store_.photoLibrary()->setRowNote(*id, note.toStdString());
}

void PhotoIntake::removeSelectedFromRow(const QString& rowID)
{
    const auto id = parsedIntakeID(rowID);
    if (id) store_.photoLibrary()->removeSelectedImagesFromRow(*id);
}

void PhotoIntake::removeRow(const QString& rowID)
{
    const auto id = parsedIntakeID(rowID);
    if (id) store_.photoLibrary()->removeRow(*id);
}

// --- The fixed-count workspace -----------------------------------------------------------------

void PhotoIntake::triggerFixedCount(int action)
{
    const QVariantList buttons = store_.isFixedCountIntakeActive() ? fixedCountIntakeButtons()
                                                                   : fixedCountReviewButtons();
    const auto button = std::find_if(buttons.begin(), buttons.end(), [action](const QVariant& entry) {
        return entry.toMap().value(QStringLiteral("action")).toInt() == action;
    });
    // A button that is absent or disabled now does nothing.
    if (button == buttons.end() || !button->toMap().value(QStringLiteral("enabled")).toBool()) return;
    switch (action) {
    case ImportPhotos: viewState_.updateShellState([](ShellViewState& shell) { shell.showingImporter = true; }); break;
    case DeleteSelected: store_.runs()->deleteSelectedFixedCountIntakeImages(); break;
    case EmptyLibrary: store_.runs()->emptyFixedCountIntake(); break;
    case BuildGroups: {
        const auto decision = PhotoIntakeRules::buildGroupsRequest(store_.fixedCountIntakeBuildWarningMessage());
        if (decision.errorMessage) store_.setLastErrorMessage(MessageSource::photoImport, decision.errorMessage);
        if (decision.showsConfirmation) {
            viewState_.updateShellState([](ShellViewState& shell) { shell.showingFixedCountBuildConfirmation = true; });
        }
        break;
    }
    case Reset:
        if (wiring_.resetWorkspaceToMainScreen) wiring_.resetWorkspaceToMainScreen();
        break;
    case BackToLibrary: store_.runs()->returnFixedCountBuiltRowsToIntake(); break;
    case Run:
        viewState_.updateShellState([](ShellViewState& shell) { shell.showingFixedCountRunConfirmation = true; });
        break;
    default: break;
    }
}

void PhotoIntake::removeBuiltRow(const QString& rowID)
{
    const auto id = parsedIntakeID(rowID);
    if (id) store_.runs()->removeFixedCountBuiltRow(*id);
}

} // namespace quendral
