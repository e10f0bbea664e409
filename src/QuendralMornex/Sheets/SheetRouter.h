#pragma once
// Which of the main window's twelve sheets is up, what each is handed, and
// what closing one does. A sheet is shown while its flag or context in the
// main view's state is set; closing it (its own buttons, Escape, the window's
// close button, or a flow that resets the state) clears that value, and the
// three sheets with a dismiss handler run it after every close, whichever way
// it came. The sheets are modal windows over the main window
// (SheetRouterLayer.qml); this object decides, the QML only shows.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/MainViewActions.h"
#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"
#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"

namespace quendral {

class AppStore;
class MainViewState;
struct ShellViewState;
struct DraftsViewState;
struct DraftOperationsViewState;

/// The factory reset's own refusal; `what()` is the whole message.
class StartFromScratchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProfileSheet;
class MassUpdateSheet;
class StoreMessageAlert;

class SheetRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its sheet router.")

    /// The store the sheets read.
    Q_PROPERTY(quendral::AppStore* store READ store CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/Store/AppStore.h")
    /// The sheets up now, as `Sheet` values in table order.
    Q_PROPERTY(QVariantList presentedSheets READ presentedSheetList NOTIFY presentedSheetsChanged)
    /// The lightbox's and the comparables sheet's state, set up each time they open.
    Q_PROPERTY(quendral::PhotoLightboxModel* photoLightbox READ photoLightbox CONSTANT)
    Q_PROPERTY(quendral::PricingCompsModel* pricingComps READ pricingComps CONSTANT)
    /// What the template picker was handed when it opened.
    Q_PROPERTY(bool templatePickerCanOpenRunSetup READ templatePickerCanOpenRunSetup NOTIFY presentedSheetsChanged)
    /// What the custom item specific sheet was handed when it opened: its
    /// title, and the name and value its two fields start from.
    Q_PROPERTY(
        QString customItemSpecificEditorTitle READ customItemSpecificEditorTitle NOTIFY customItemSpecificEditorChanged)
    Q_PROPERTY(QString customItemSpecificInitialFieldName READ customItemSpecificInitialFieldName NOTIFY
                   customItemSpecificEditorChanged)
    Q_PROPERTY(QString customItemSpecificInitialValue READ customItemSpecificInitialValue NOTIFY
                   customItemSpecificEditorChanged)
    /// The profile sheet's backend, which its window shows; null until the main view hands it in.
    Q_PROPERTY(quendral::ProfileSheet* profileSheet READ profileSheet NOTIFY profileSheetChanged)
    Q_MOC_INCLUDE("QuendralMornex/Profile/ProfileSheet.h")
    /// What the store tells, told in the sheet the seller is in (every sheet window shows it on top).
    Q_PROPERTY(quendral::StoreMessageAlert* storeMessages READ storeMessages CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/Sheets/StoreMessageAlert.h")
    /// The mass update sheet's backend; null until the main view hands it in.
    Q_PROPERTY(quendral::MassUpdateSheet* massUpdateSheet READ massUpdateSheet NOTIFY massUpdateSheetChanged)
    Q_MOC_INCLUDE("QuendralMornex/MassUpdate/MassUpdateSheet.h")

public:
    /// In the order the main window attaches them: the primary sheets, the
    /// draft workspace's, the listing workspace's.
    enum Sheet {
        ProfileSheet,
        EbayAccountDataSheet,
        RunLogsSheet,
        RunResultsSheet,
        RunSetupSheet,
        RunSetupTemplatePickerSheet,
        SavedDraftMassUpdateSheet,
        PhotoLightboxSheet,
        PricingCompsUsedSheet,
        SellerActiveListingEditSheet,
        CustomItemSpecificEditorSheet,
        DraftCategoryPickerSheet,
    };
    Q_ENUM(Sheet)
    static constexpr std::array<Sheet, 12> allSheets{ProfileSheet,
                                                     EbayAccountDataSheet,
                                                     RunLogsSheet,
                                                     RunResultsSheet,
                                                     RunSetupSheet,
                                                     RunSetupTemplatePickerSheet,
                                                     SavedDraftMassUpdateSheet,
                                                     PhotoLightboxSheet,
                                                     PricingCompsUsedSheet,
                                                     SellerActiveListingEditSheet,
                                                     CustomItemSpecificEditorSheet,
                                                     DraftCategoryPickerSheet};

    enum class Group { primary, draft, listing };
    static Group group(Sheet sheet);

    /// In logical pixels, where the screen has room: a fixed sheet is exactly
    /// this size, the others may grow. On a smaller screen the sheet opens
    /// fitted to it, its content scrolling (SheetPlacement).
    struct Size {
        int width = 0;
        int height = 0;
        bool isFixed = false;
        friend bool operator==(const Size&, const Size&) = default;
    };
    static Size size(Sheet sheet);
    /// Shown by a flag (true) or by a context (false).
    static bool isPresentedByFlag(Sheet sheet);

    /// `viewState` and `store` outlive the router; `actions` gives it the main
    /// view's reset.
    SheetRouter(MainViewState& viewState, AppStore& store, MainViewActions actions, QObject* parent = nullptr);

    AppStore* store() const { return &store_; }
    StoreMessageAlert* storeMessages() const { return storeMessages_; }

    // --- Presenting and dismissing ------------------------------------------------------

    /// The lightbox is not shown by the main window while the live listing
    /// editor is open: that editor shows its own from the same context. The
    /// custom item specific editor is the main window's in every editor; it
    /// opens over the live listing editor while that is up.
    Q_INVOKABLE bool isPresented(quendral::SheetRouter::Sheet sheet) const;
    std::vector<Sheet> presentedSheets() const;
    QVariantList presentedSheetList() const;
    /// Sets a flag sheet's flag; a sheet shown by a context opens when its
    /// owner sets the context, so this does nothing for one.
    Q_INVOKABLE void present(quendral::SheetRouter::Sheet sheet);
    /// The sheet's flag or context cleared: the window's close button, Escape
    /// and the sheet's own close buttons all end here. The dismiss handler
    /// follows from the state change.
    Q_INVOKABLE void dismiss(quendral::SheetRouter::Sheet sheet);
    Q_INVOKABLE int minimumWidth(quendral::SheetRouter::Sheet sheet) const { return size(sheet).width; }
    Q_INVOKABLE int minimumHeight(quendral::SheetRouter::Sheet sheet) const { return size(sheet).height; }
    Q_INVOKABLE bool isFixedSize(quendral::SheetRouter::Sheet sheet) const { return size(sheet).isFixed; }

    PhotoLightboxModel* photoLightbox() const { return photoLightbox_; }
    PricingCompsModel* pricingComps() const { return pricingComps_; }

    // --- The run setup template picker --------------------------------------------------

    /// Where the picker's `canOpenRunSetup` comes from (the run workspace's
    /// rule); until one is given the picker is handed false.
    void setCanOpenRunSetupSource(std::function<bool()> source) { canOpenRunSetupSource_ = std::move(source); }
    bool templatePickerCanOpenRunSetup() const { return templatePickerCanOpenRunSetup_; }
    /// The picker's preset filter: the workflow on screen, none elsewhere.
    std::optional<RunPresetID> templatePickerPresetFilter() const;
    /// The picker's "use template": remembers the template, then closes the
    /// picker; the run setup opens once the picker has gone.
    Q_INVOKABLE void useTemplateFromPicker(const QString& templateID);
    void useTemplateFromPicker(const Uuid& templateID);
    /// What opens the run setup sheet filled from a template (the run setup
    /// form's owner); until one is given the sheet opens on the template's
    /// preset without loading the template.
    void setPresentRunSetupUsingTemplate(std::function<void(const RunSetupTemplate&)> present)
    {
        presentRunSetupUsingTemplate_ = std::move(present);
    }
    /// After every close of the picker: the chosen template, when it still
    /// exists, opens the run setup; the choice is forgotten either way.
    void handleRunSetupTemplatePickerDismiss();

    // --- The custom item specific editor ----------------------------------------------------

    QString customItemSpecificEditorTitle() const { return customItemSpecificEditor_.title; }
    QString customItemSpecificInitialFieldName() const { return customItemSpecificEditor_.initialFieldName; }
    QString customItemSpecificInitialValue() const { return customItemSpecificEditor_.initialValue; }

    // --- The other dismiss handlers -----------------------------------------------------

    /// After every close of the mass update sheet: its confirmation hidden,
    /// the form blank, no dropdown open and no dropdown search left.
    void resetSavedDraftMassUpdate();
    /// What ends the live listing edit session (the listings workspace's).
    void setDiscardSellerActiveListingEditSession(std::function<void()> discard)
    {
        discardSellerActiveListingEditSession_ = std::move(discard);
    }
    /// After every close of the live listing editor: the edit session ends,
    /// unless its own lightbox or custom item-specific editor is still up.
    void handleSellerActiveListingEditSheetDismiss();

    // --- Factory reset from the profile sheet -------------------------------------------

    /// What the profile sheet is handed as its factory reset. Refuses (and
    /// changes nothing, stops nothing) while a reset runs or while the store
    /// would refuse: an operation running or stopping, or a draft publish
    /// still holding its task. Otherwise stops the view's pending work, has
    /// the store erase everything and returns the window to a fresh Draft
    /// Builder screen with its sheets closed. Throws StartFromScratchError or
    /// the store's error unchanged.
    void clearAllAppDataFromProfile();
    /// The same for QML: the empty text on success, else the error's text.
    Q_INVOKABLE QString startFromScratch();
    /// The work the view stops before the store erases: staged draft photos,
    /// scheduled autosaves, the live listing edit session. Each owner adds its step.
    void addFactoryResetPendingWorkStep(std::function<void()> step) { pendingWorkSteps_.push_back(std::move(step)); }

    // --- The profile sheet --------------------------------------------------------------

    // Spelled in full: inside the router, `ProfileSheet` names the sheet.
    quendral::ProfileSheet* profileSheet() const { return profileSheet_; }
    void setProfileSheet(quendral::ProfileSheet* sheet)
    {
        profileSheet_ = sheet;
        emit profileSheetChanged();
    }

    // --- The mass update sheet ----------------------------------------------------------

    MassUpdateSheet* massUpdateSheet() const { return massUpdateSheet_; }
    void setMassUpdateSheet(MassUpdateSheet* sheet)
    {
        massUpdateSheet_ = sheet;
        emit massUpdateSheetChanged();
    }

signals:
    void presentedSheetsChanged();
    void profileSheetChanged();
    void massUpdateSheetChanged();
    void customItemSpecificEditorChanged();

private:
    bool isPresentedIn(Sheet sheet, const ShellViewState& shell, const DraftsViewState& drafts,
                       const DraftOperationsViewState& operations) const;
    /// Compares what was up before a state change with what is up now.
    void stateChanged(const ShellViewState& shell, const DraftsViewState& drafts,
                      const DraftOperationsViewState& operations);
    void sheetOpened(Sheet sheet);

    MainViewState& viewState_;
    AppStore& store_;
    MainViewActions actions_;
    PhotoLightboxModel* photoLightbox_;
    PricingCompsModel* pricingComps_;
    StoreMessageAlert* storeMessages_;
    std::vector<Sheet> presented_;
    bool templatePickerCanOpenRunSetup_ = false;
    struct CustomItemSpecificEditorTexts {
        QString title;
        QString initialFieldName;
        QString initialValue;
    };
    CustomItemSpecificEditorTexts customItemSpecificEditor_;
    std::function<bool()> canOpenRunSetupSource_;
    std::function<void(const RunSetupTemplate&)> presentRunSetupUsingTemplate_;
    std::function<void()> discardSellerActiveListingEditSession_;
    std::vector<std::function<void()>> pendingWorkSteps_;
    quendral::ProfileSheet* profileSheet_ = nullptr;
    MassUpdateSheet* massUpdateSheet_ = nullptr;
};

} // namespace quendral
