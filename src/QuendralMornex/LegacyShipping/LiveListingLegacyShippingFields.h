#pragma once
// The fields of a live listing's legacy "Shipping" card that live in the
// working editor snapshot rather than in the legacy records: item location,
// postal code, country, handling time, and the package weight, dimensions and
// irregular flag. Each read takes the section's working snapshot; each write
// reads it again, changes one reserved field through DraftFields' rules and
// hands the whole snapshot to the one writer of working snapshots, then tells
// the section, which announces the change to the card.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"

namespace quendral {

class LiveListingLegacyShippingFields : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the live listing's shipping fields.")

    Q_PROPERTY(QString locationName READ locationName WRITE setLocationName NOTIFY changed)
    Q_PROPERTY(QString postalCode READ postalCode WRITE setPostalCode NOTIFY changed)
    /// The stored country code's display name.
    Q_PROPERTY(QString countryLabel READ countryLabel WRITE setCountryLabel NOTIFY changed)
    Q_PROPERTY(QStringList countryLabels READ countryLabels CONSTANT)
    /// "Same business day" for a stored "0"; a value outside the list as stored.
    Q_PROPERTY(QString handlingTimeLabel READ handlingTimeLabel WRITE setHandlingTimeLabel NOTIFY changed)
    Q_PROPERTY(QStringList handlingTimeLabels READ handlingTimeLabels CONSTANT)
    Q_PROPERTY(QString weightPrimary READ weightPrimary WRITE setWeightPrimary NOTIFY changed)
    Q_PROPERTY(QString weightSecondary READ weightSecondary WRITE setWeightSecondary NOTIFY changed)
    /// The stored weight is one the publish refuses, shown as it stands.
    Q_PROPERTY(bool weightIsRefused READ weightIsRefused NOTIFY changed)
    /// What the upload says of that weight, for the note under its boxes; empty while it takes it.
    Q_PROPERTY(QString weightRefusal READ weightRefusal NOTIFY changed)
    /// The boxes' captions: the units the listing's package is in, else the marketplace's.
    Q_PROPERTY(QString weightPrimaryLabel READ weightPrimaryLabel NOTIFY changed)
    Q_PROPERTY(QString weightSecondaryLabel READ weightSecondaryLabel NOTIFY changed)
    Q_PROPERTY(QString dimensionLabel READ dimensionLabel NOTIFY changed)
    Q_PROPERTY(QString dimensionLength READ dimensionLength WRITE setDimensionLength NOTIFY changed)
    Q_PROPERTY(QString dimensionWidth READ dimensionWidth WRITE setDimensionWidth NOTIFY changed)
    Q_PROPERTY(QString dimensionHeight READ dimensionHeight WRITE setDimensionHeight NOTIFY changed)
    /// Each dimension holds a number the publish refuses, shown as it stands.
    Q_PROPERTY(bool dimensionLengthIsRefused READ dimensionLengthIsRefused NOTIFY changed)
    Q_PROPERTY(bool dimensionWidthIsRefused READ dimensionWidthIsRefused NOTIFY changed)
    Q_PROPERTY(bool dimensionHeightIsRefused READ dimensionHeightIsRefused NOTIFY changed)
    /// What the upload says of the three while any of them is refused, for the note under their boxes.
    Q_PROPERTY(QString dimensionsRefusal READ dimensionsRefusal NOTIFY changed)
    Q_PROPERTY(bool irregularPackage READ irregularPackage WRITE setIrregularPackage NOTIFY changed)

public:
    /// `section` and the writer outlive the fields.
    LiveListingLegacyShippingFields(LiveListingLegacyShippingSection& section,
                                    LiveListingLegacyShippingSection::WorkingSnapshots workingSnapshots,
                                    QObject* parent = nullptr);

    QString locationName() const;
    void setLocationName(const QString& text);
    QString postalCode() const;
    void setPostalCode(const QString& text);
    QString countryLabel() const;
    void setCountryLabel(const QString& text);
    static QStringList countryLabels();
    QString handlingTimeLabel() const;
    void setHandlingTimeLabel(const QString& text);
    static QStringList handlingTimeLabels();
    QString weightPrimary() const;
    void setWeightPrimary(const QString& text);
    QString weightSecondary() const;
    bool weightIsRefused() const;
    QString weightRefusal() const;
    void setWeightSecondary(const QString& text);
    QString weightPrimaryLabel() const;
    QString weightSecondaryLabel() const;
    QString dimensionLabel() const;
    QString dimensionLength() const;
    bool dimensionLengthIsRefused() const;
    bool dimensionWidthIsRefused() const;
    bool dimensionHeightIsRefused() const;
    QString dimensionsRefusal() const;
    void setDimensionLength(const QString& text);
    QString dimensionWidth() const;
    void setDimensionWidth(const QString& text);
    QString dimensionHeight() const;
    void setDimensionHeight(const QString& text);
    bool irregularPackage() const;
    void setIrregularPackage(bool irregular);

signals:
    void changed();

private:
    ListingEditorSnapshot snapshot() const;
    void edit(const std::function<void(ListingEditorSnapshot&)>& change);
    QString dimension(std::string_view key) const;
    void setDimension(std::string_view key, const QString& text);

    LiveListingLegacyShippingSection& section_;
    LiveListingLegacyShippingSection::WorkingSnapshots workingSnapshots_;
};

} // namespace quendral
