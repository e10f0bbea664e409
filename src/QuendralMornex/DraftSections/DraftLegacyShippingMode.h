#pragma once
// The draft editor's Shipping card in legacy Trading mode, for the draft its
// section has open (a saved draft or a row of the post-run queue): item
// location, postal code, country and handling time; the domestic rate and
// services; international shipping with its rate, coverage, exclusions and
// services; the return terms; and whether the package rows are required. It
// keeps nothing of its own: every read goes to the draft's working copy (as
// the section reads it), every write reads it again, changes one thing
// (DraftLegacyShippingSectionRules for the snapshot's reserved fields, the
// draft field bindings for the legacy details, the service rows' own source
// for the services) and hands it back to the working copies, which queue the
// autosave. Whenever the section announces a change (any write to the draft,
// a new catalog, another draft), the card and the service rows re-read.
//
// The section keeps the shipping-service catalog loaded; this only reads it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftWorkingCopies/DraftFieldBinding.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowLists.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"
#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"
#include "QuendralWorkflowCore/DraftFields/DraftLegacyShippingSectionRules.h"

namespace quendral {

class AppStore;
class DraftShippingSection;

class DraftLegacyShippingMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shipping section makes its legacy content's backend.")

    /// The working copies the package rows bind to.
    Q_PROPERTY(quendral::DraftWorkingCopies* workingCopies READ workingCopies CONSTANT)
    /// The open draft's id ("" while none is open).
    Q_PROPERTY(QString draftID READ draftID NOTIFY draftChanged)
    /// The listing's marketplace: its service options and package units.
    Q_PROPERTY(QString marketplaceID READ marketplaceID NOTIFY draftChanged)
    /// Bumped on every change the card may show; `rowText` takes it so QML re-reads.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

    // The legacy details' own controls, each one of the draft field bindings.
    Q_PROPERTY(quendral::DraftFieldBinding* domesticRateType READ domesticRateType CONSTANT)
    Q_PROPERTY(quendral::DraftFieldBinding* internationalRateType READ internationalRateType CONSTANT)
    Q_PROPERTY(quendral::DraftFieldBinding* internationalShipping READ internationalShipping CONSTANT)
    Q_PROPERTY(quendral::DraftFieldBinding* coverage READ coverage CONSTANT)
    Q_PROPERTY(quendral::DraftFieldBinding* exclusions READ exclusions CONSTANT)
    Q_PROPERTY(QStringList rateTypeLabels READ rateTypeLabels CONSTANT)
    Q_PROPERTY(quendral::LegacyShippingServiceRowsModel* domesticRows READ domesticRows NOTIFY draftChanged)
    Q_PROPERTY(quendral::LegacyShippingServiceRowsModel* internationalRows READ internationalRows NOTIFY draftChanged)

    Q_PROPERTY(bool showsInternationalBlock READ showsInternationalBlock NOTIFY changed)
    Q_PROPERTY(bool returnsAccepted READ returnsAccepted WRITE setReturnsAccepted NOTIFY changed)
    Q_PROPERTY(bool showsReturnTerms READ showsReturnTerms NOTIFY changed)
    /// The package headings say "(required)": legacy Trading with calculated rates on either side.
    Q_PROPERTY(bool packageRowsRequired READ packageRowsRequired NOTIFY changed)

public:
    /// The stack's titled rows over reserved fields (`DraftLegacyShippingSectionRules::FieldRow`, case for case).
    enum class Row { ItemLocation, PostalCode, Country, HandlingTime, ReturnWindow, ReturnShippingPaidBy };
    Q_ENUM(Row)

    /// `section`, `store` and `workingCopies` outlive the mode.
    DraftLegacyShippingMode(DraftShippingSection& section, AppStore& store, DraftWorkingCopies& workingCopies,
                            QObject* parent = nullptr);
    ~DraftLegacyShippingMode() override;

    DraftWorkingCopies* workingCopies() const { return &workingCopies_; }
    QString draftID() const { return draftIDText_; }
    QString marketplaceID() const { return marketplaceID_; }
    int revision() const { return revision_; }

    /// The legacy details every control reads: always one domestic service at least.
    TradingShippingDetailsSnapshot editableDetails() const;
    DraftLegacyShippingSectionRules::StackPresentation presentation() const;

    // --- Field rows over the snapshot's reserved fields -----------------------------------

    std::string fieldText(Row row) const;
    void setFieldText(Row row, std::string_view text);
    /// {fieldName, placeholder, labels (the choices offered), showClearButton, maxLength (0: the row's own)}.
    Q_INVOKABLE static QVariantMap rowArguments(quendral::DraftLegacyShippingMode::Row row);
    /// What the row shows now; `revision` only makes QML re-read.
    Q_INVOKABLE QString rowText(quendral::DraftLegacyShippingMode::Row row, int revision) const;
    Q_INVOKABLE void setRowText(quendral::DraftLegacyShippingMode::Row row, const QString& text);

    // --- The legacy details -------------------------------------------------------------------

    DraftFieldBinding* domesticRateType() { return &domesticRateType_; }
    DraftFieldBinding* internationalRateType() { return &internationalRateType_; }
    DraftFieldBinding* internationalShipping() { return &internationalShipping_; }
    DraftFieldBinding* coverage() { return &coverage_; }
    DraftFieldBinding* exclusions() { return &exclusions_; }
    static QStringList rateTypeLabels();
    LegacyShippingServiceRowsModel* domesticRows() const { return rows_ ? rows_->domestic() : nullptr; }
    LegacyShippingServiceRowsModel* internationalRows() const { return rows_ ? rows_->international() : nullptr; }

    bool showsInternationalBlock() const { return presentation().showsInternationalBlock; }
    bool returnsAccepted() const;
    void setReturnsAccepted(bool accepted);
    bool showsReturnTerms() const { return presentation().showsReturnTerms; }
    bool packageRowsRequired() const;

signals:
    /// Another draft or marketplace: the service lists are new.
    void draftChanged();
    /// Anything the card shows may have changed.
    void changed();

private:
    /// Follows the section: a new draft or marketplace rebuilds the rows, anything else re-reads.
    void follow();
    void rebuild();
    /// The rows' options, rate types and rows from the working copy as it stands.
    void followRows();
    void noteChange();
    std::optional<Uuid> openDraftID() const;
    /// The snapshot the section was handed: what the draft reads while the working copies hold nothing for it.
    ListingEditorSnapshot fallback() const;
    void editSnapshot(const std::function<void(ListingEditorSnapshot&)>& change);

    DraftShippingSection& section_;
    DraftWorkingCopies& workingCopies_;
    /// The cached catalog's services for the rows (the section keeps the catalog loaded).
    LegacyShippingOptions options_;
    QString draftIDText_;
    QString marketplaceID_;
    int revision_ = 0;

    DraftFieldBinding domesticRateType_;
    DraftFieldBinding internationalRateType_;
    DraftFieldBinding internationalShipping_;
    DraftFieldBinding coverage_;
    DraftFieldBinding exclusions_;
    std::unique_ptr<LegacyShippingServiceRowLists<SavedDraftLegacyShippingServiceRows>> rows_;
};

} // namespace quendral
