#pragma once
// The draft editor's Shipping card in legacy Trading mode, for one draft (a
// saved draft or a row of the post-run queue): item location, postal code,
// country and handling time; the domestic rate and services; international
// shipping with its rate, coverage, exclusions and services; the return
// terms; and whether the package rows are required. It keeps nothing of its
// own: every read goes to the draft's working copy, every write reads it
// again, changes one thing (DraftLegacyShippingSectionRules for the snapshot's
// reserved fields, the draft field bindings for the legacy details, the
// service rows' own source for the services) and hands it back to the working
// copies, which queue the autosave. A change of the working copy, from here or
// elsewhere, announces `changed` and re-reads the service rows.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftEditing/DraftFieldBinding.h"
#include "QuendralMornex/DraftEditing/DraftWorkingCopies.h"
#include "QuendralMornex/DraftEditing/LegacyShippingOptions.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"
#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"
#include "QuendralWorkflowCore/DraftEditing/DraftLegacyShippingSectionRules.h"

namespace quendral {

class DraftLegacyShippingMode : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(
        quendral::DraftWorkingCopies* workingCopies READ workingCopies WRITE setWorkingCopies NOTIFY draftChanged)
    Q_PROPERTY(quendral::LegacyShippingOptions* shippingOptions READ shippingOptions WRITE setShippingOptions NOTIFY
                   draftChanged)
    /// A saved draft's id, or a post-run row's.
    Q_PROPERTY(QString draftID READ draftID WRITE setDraftID NOTIFY draftChanged)
    /// The listing's marketplace: its service options and package units.
    Q_PROPERTY(QString marketplaceID READ marketplaceID WRITE setMarketplaceID NOTIFY draftChanged)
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
    /// The package headings say "(required)".
    Q_PROPERTY(bool packageRowsRequired READ packageRowsRequired NOTIFY changed)

public:
    /// The stack's titled rows over reserved fields (`DraftLegacyShippingSectionRules::FieldRow`, case for case).
    enum class Row { ItemLocation, PostalCode, Country, HandlingTime, ReturnWindow, ReturnShippingPaidBy };
    Q_ENUM(Row)

    explicit DraftLegacyShippingMode(QObject* parent = nullptr);
    ~DraftLegacyShippingMode() override;

    DraftWorkingCopies* workingCopies() const { return workingCopies_; }
    void setWorkingCopies(DraftWorkingCopies* copies);
    LegacyShippingOptions* shippingOptions() const { return shippingOptions_; }
    void setShippingOptions(LegacyShippingOptions* options);
    QString draftID() const { return draftIDText_; }
    void setDraftID(const QString& id);
    QString marketplaceID() const { return marketplaceID_; }
    void setMarketplaceID(const QString& id);
    /// What the draft reads while the working copies hold nothing for its id
    /// (the draft its editor was handed); empty unless set.
    void setFallbackSnapshot(ListingEditorSnapshot snapshot);
    int revision() const { return revision_; }

    /// The working snapshot of the draft (the fallback while it has none).
    ListingEditorSnapshot workingSnapshot() const;
    /// The legacy details every control reads: always one domestic service at least.
    TradingShippingDetailsSnapshot editableDetails() const;
    DraftLegacyShippingSectionRules::StackPresentation presentation() const;

    // --- Field rows over the snapshot's reserved fields -----------------------------------

    std::string rowText(Row row) const;
    void setRowText(Row row, std::string_view text);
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
    LegacyShippingServiceRowsModel* domesticRows() const { return domesticRows_.get(); }
    LegacyShippingServiceRowsModel* internationalRows() const { return internationalRows_.get(); }

    bool showsInternationalBlock() const { return presentation().showsInternationalBlock; }
    bool returnsAccepted() const;
    void setReturnsAccepted(bool accepted);
    bool showsReturnTerms() const { return presentation().showsReturnTerms; }
    bool packageRowsRequired() const;

signals:
    /// Another draft, marketplace or working copies: the service lists are new.
    void draftChanged();
    /// Anything the card shows may have changed.
    void changed();

private:
    void rebuild();
    void noteWorkingCopyChange(const Uuid& draftID);
    /// The rows' options, rate types and rows from the working copy as it stands.
    void followRows();
    void noteChange();

    QPointer<DraftWorkingCopies> workingCopies_;
    QPointer<LegacyShippingOptions> shippingOptions_;
    QString draftIDText_;
    std::optional<Uuid> draftID_;
    QString marketplaceID_;
    ListingEditorSnapshot fallback_;
    int revision_ = 0;

    DraftFieldBinding domesticRateType_;
    DraftFieldBinding internationalRateType_;
    DraftFieldBinding internationalShipping_;
    DraftFieldBinding coverage_;
    DraftFieldBinding exclusions_;
    std::unique_ptr<SavedDraftLegacyShippingServiceRows> rowsSource_;
    std::unique_ptr<LegacyShippingServiceRowsModel> domesticRows_;
    std::unique_ptr<LegacyShippingServiceRowsModel> internationalRows_;
};

} // namespace quendral
