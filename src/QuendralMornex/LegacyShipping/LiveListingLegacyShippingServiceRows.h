#pragma once
// The service rows of a live listing's legacy "Shipping" card: the same rows
// model as the draft editor's, over the edit session's working copy. The
// section backend reads and writes the copy (its shipping bindings); this
// object lends it to the two lists and keeps their options, rate types and
// rows in step whenever the section announces a change.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowLists.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsSource.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"

namespace quendral {

/// The edit session's working copy as a rows source.
class LiveListingLegacyShippingServiceRowsSource final : public LegacyShippingServiceRowsSource {
public:
    /// `section` outlives the source.
    explicit LiveListingLegacyShippingServiceRowsSource(LiveListingLegacyShippingSection& section) : section_(section)
    {
    }

    Details editableDetails() const override { return section_.editableShippingDetails(); }
    /// The working snapshot: the available quantity the seller sees in the editor.
    ListingEditorSnapshot rowSnapshot() const override { return section_.workingSnapshot(); }

    void addService(Scope scope) override { section_.addService(scope); }
    void removeService(Scope scope, int index) override { section_.removeService(scope, index); }
    void moveService(Scope scope, int index, int direction) override { section_.moveService(scope, index, direction); }
    /// The section resolves the text against its own options (the same list the rows show).
    void setServiceSelection(Scope scope, int index, std::string_view text,
                             const std::vector<EbayShippingServiceSummary>&) override
    {
        section_.setServiceSelection(scope, index, text);
    }
    void setServiceFreeShipping(Scope scope, int index, bool freeShipping) override
    {
        section_.setServiceFreeShipping(scope, index, freeShipping);
    }
    void setServiceAmount(Scope scope, int index, AmountField field, std::string_view text) override
    {
        section_.setServiceText(scope, index,
                                field == AmountField::cost ? LegacyShippingFieldEdits::ServiceTextField::cost
                                                           : LegacyShippingFieldEdits::ServiceTextField::additionalCost,
                                text, true);
    }
    void setServiceLocationsText(Scope scope, int index, std::string_view text) override
    {
        section_.setServiceLocationsText(scope, index, text);
    }

private:
    LiveListingLegacyShippingSection& section_;
};

class LiveListingLegacyShippingServiceRows : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(quendral::LiveListingLegacyShippingSection* section READ section WRITE setSection NOTIFY rowsChanged)
    Q_PROPERTY(quendral::LegacyShippingServiceRowsModel* domesticRows READ domesticRows NOTIFY rowsChanged)
    Q_PROPERTY(quendral::LegacyShippingServiceRowsModel* internationalRows READ internationalRows NOTIFY rowsChanged)

public:
    explicit LiveListingLegacyShippingServiceRows(QObject* parent = nullptr);
    ~LiveListingLegacyShippingServiceRows() override;

    LiveListingLegacyShippingSection* section() const { return section_; }
    void setSection(LiveListingLegacyShippingSection* section);
    LegacyShippingServiceRowsModel* domesticRows() const { return lists_ ? lists_->domestic() : nullptr; }
    LegacyShippingServiceRowsModel* internationalRows() const { return lists_ ? lists_->international() : nullptr; }

signals:
    void rowsChanged();

private:
    /// Options, rate types and rows from the section as it stands.
    void follow();

    QPointer<LiveListingLegacyShippingSection> section_;
    std::unique_ptr<LegacyShippingServiceRowLists<LiveListingLegacyShippingServiceRowsSource>> lists_;
    QString draftID_;
};

} // namespace quendral
