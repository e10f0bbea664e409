#pragma once
// The run setup sheet's frame: what its header says (title, description,
// template banner), which sections its form shows in which order, what
// "Cancel", "Continue" and a tap on the backdrop do, and the two tasks that
// run while it is shown.
//
// The sheet owns no state: it reads the main view's shell state and the
// sheet's inputs, and writes through the run setup form and the field
// controls. Its two tasks follow keys:
//   - the category metadata refresh, keyed by the form's category selection
//     key: shown, or a changed key, cancels the running refresh and starts
//     another, so that an older category's metadata never reaches the form;
//   - the shipping-service catalog load of the Draft Defaults section, keyed
//     by environment, marketplace and draft-defaults mode: it runs only for a
//     legacy Trading seller and stops when the section goes away.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupSheetRules.h"

namespace quendral {

class AppStore;
class MainViewState;
class RunSetupFieldControls;
class RunSetupForm;
class RunSetupSheetInputs;
struct ShellViewState;

class RunSetupSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup sheet.")

    Q_PROPERTY(bool isShown READ isShown NOTIFY changed)
    Q_PROPERTY(QString presetID READ presetID NOTIFY changed)
    Q_PROPERTY(QString setupTitle READ setupTitle NOTIFY changed)
    Q_PROPERTY(QString setupDescription READ setupDescription NOTIFY changed)
    Q_PROPERTY(bool showsDescription READ showsDescription NOTIFY changed)
    Q_PROPERTY(bool hasTemplateBanner READ hasTemplateBanner NOTIFY changed)
    /// "pin.circle.fill" or "bookmark.circle.fill".
    Q_PROPERTY(QString templateBannerSymbol READ templateBannerSymbol NOTIFY changed)
    Q_PROPERTY(QString templateBannerText READ templateBannerText NOTIFY changed)
    /// Only with a template in use.
    Q_PROPERTY(bool showsSaveAsNew READ hasTemplateBanner NOTIFY changed)
    /// Maps of kind, title and subtitle, in display order. Announced only when
    /// they differ, so the form's sections are not rebuilt by a field's edit.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    /// The shipping-service catalog's key; "" while the Draft Defaults section is not shown.
    Q_PROPERTY(QString draftDefaultsTaskKey READ draftDefaultsTaskKey NOTIFY changed)

public:
    /// How the two tasks reach the store; the defaults run them on the store's workers.
    struct Tasks {
        /// Starts the metadata refresh of the preset's chosen category; returns its token.
        std::function<CancellationToken(RunPresetID preset)> refreshCategoryMetadata;
        /// Starts loading the marketplace's shipping-service catalog; returns its token.
        std::function<CancellationToken(const std::string& marketplaceID)> loadShippingServiceCatalog;
    };

    /// All outlive the sheet. Without `tasks` the store's are used.
    RunSetupSheet(MainViewState& viewState, AppStore& store, RunSetupForm& form, RunSetupSheetInputs& inputs,
                  RunSetupFieldControls& controls, std::optional<Tasks> tasks = std::nullopt,
                  QObject* parent = nullptr);
    ~RunSetupSheet() override;

    bool isShown() const;
    QString presetID() const;
    QString setupTitle() const;
    QString setupDescription() const;
    bool showsDescription() const;
    bool hasTemplateBanner() const;
    QString templateBannerSymbol() const;
    QString templateBannerText() const;
    QVariantList sections() const { return sections_; }
    QString draftDefaultsTaskKey() const { return QString::fromStdString(draftDefaultsKey_.value_or(std::string())); }

    /// The sections of the open preset.
    std::vector<RunSetupSheetRules::FormSection> formSections() const;
    /// The category selection key the running refresh was started for.
    const std::optional<std::string>& metadataRefreshKey() const { return metadataRefreshKey_; }

    /// Closes the sheet; the form keeps what was entered.
    Q_INVOKABLE void cancel();
    /// Applies the setup and moves to the preset's workspace; a refusal leaves everything open as it was.
    Q_INVOKABLE void continueToRun();
    /// A tap on the sheet's backdrop: the first after a dropdown opened keeps it, the next closes it.
    Q_INVOKABLE void backdropTapped();

signals:
    void changed();
    void sectionsChanged();

private:
    void shellStateChanged(const ShellViewState& previous);
    /// Starts, restarts or stops each task as its key says.
    void followTaskKeys();
    void refreshSections();

    MainViewState& viewState_;
    AppStore& store_;
    RunSetupForm& form_;
    RunSetupSheetInputs& inputs_;
    RunSetupFieldControls& controls_;
    Tasks tasks_;
    std::optional<std::string> metadataRefreshKey_;
    CancellationToken metadataRefresh_;
    std::optional<std::string> draftDefaultsKey_;
    CancellationToken catalogLoad_;
    bool following_ = false;
    QVariantList sections_;
};

} // namespace quendral
