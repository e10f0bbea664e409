#pragma once
// The run options of the run setup form as their section bodies see them:
// category suggestions, the description detail level, the Fast ID mode and
// the photos per group (each read from and written to the main view's run
// setup state, a choice mapped by RunSetupRunOptionRules), and the eBay
// Category field of the category defaults: opening the category picker,
// clearing the choice, the refresh line and the setup-file line, and the
// category-backed default values through the form. Nothing is cached: every
// reading comes from the shell state when asked.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral {

class MainViewState;
class RunSetupForm;
struct ShellViewState;

class RunSetupRunOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup's run options.")

    // Category suggestions (Fast ID).
    Q_PROPERTY(bool categorySuggestionsEnabled READ categorySuggestionsEnabled WRITE setCategorySuggestionsEnabled
                   NOTIFY changed)
    /// "On" or "Off".
    Q_PROPERTY(QString categorySuggestionsStateText READ categorySuggestionsStateText NOTIFY changed)
    /// title, badge, warning.
    Q_PROPERTY(QVariantMap categorySuggestionsTexts READ categorySuggestionsTexts CONSTANT)

    // Description detail (Draft Builder): the level's id; writing maps a chosen value.
    Q_PROPERTY(
        QString descriptionDetailLevel READ descriptionDetailLevel WRITE setDescriptionDetailLevel NOTIFY changed)
    Q_PROPERTY(QString descriptionDetailLabel READ descriptionDetailLabel NOTIFY changed)
    Q_PROPERTY(QString descriptionDetailHelp READ descriptionDetailHelp NOTIFY changed)
    /// Maps of value and label, in case order.
    Q_PROPERTY(QVariantList descriptionDetailOptions READ descriptionDetailOptions CONSTANT)
    /// title, placeholder.
    Q_PROPERTY(QVariantMap descriptionDetailTexts READ descriptionDetailTexts CONSTANT)

    // Fast ID mode (Fast ID).
    Q_PROPERTY(
        QString fastIdentificationMode READ fastIdentificationMode WRITE setFastIdentificationMode NOTIFY changed)
    Q_PROPERTY(QString fastIdentificationModeLabel READ fastIdentificationModeLabel NOTIFY changed)
    Q_PROPERTY(QString fastIdentificationModeHelp READ fastIdentificationModeHelp NOTIFY changed)
    Q_PROPERTY(QVariantList fastIdentificationModeOptions READ fastIdentificationModeOptions CONSTANT)
    Q_PROPERTY(QVariantMap fastIdentificationModeTexts READ fastIdentificationModeTexts CONSTANT)

    // Photos per group (both presets): the option's display name.
    Q_PROPERTY(QString photosPerGroup READ photosPerGroup WRITE setPhotosPerGroup NOTIFY changed)
    Q_PROPERTY(QVariantList photosPerGroupOptions READ photosPerGroupOptions CONSTANT)
    /// title, placeholder, dropdownKey, help.
    Q_PROPERTY(QVariantMap photosPerGroupTexts READ photosPerGroupTexts CONSTANT)

    // The category defaults' refresh line.
    Q_PROPERTY(bool categoryMetadataLoading READ categoryMetadataLoading NOTIFY changed)
    Q_PROPERTY(QString categoryMetadataLoadingText READ categoryMetadataLoadingText CONSTANT)
    /// The last refresh's status as stored; "" shows nothing.
    Q_PROPERTY(QString categoryMetadataStatusText READ categoryMetadataStatusText NOTIFY changed)
    /// Bumped by every change of the form, so that readings by field name are taken again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    /// Both outlive the options.
    RunSetupRunOptions(MainViewState& viewState, RunSetupForm& form, QObject* parent = nullptr);

    bool categorySuggestionsEnabled() const;
    void setCategorySuggestionsEnabled(bool enabled);
    QString categorySuggestionsStateText() const;
    static QVariantMap categorySuggestionsTexts();

    QString descriptionDetailLevel() const;
    /// A value that names no level changes nothing.
    void setDescriptionDetailLevel(const QString& value);
    QString descriptionDetailLabel() const;
    QString descriptionDetailHelp() const;
    static QVariantList descriptionDetailOptions();
    static QVariantMap descriptionDetailTexts();

    QString fastIdentificationMode() const;
    void setFastIdentificationMode(const QString& value);
    QString fastIdentificationModeLabel() const;
    QString fastIdentificationModeHelp() const;
    static QVariantList fastIdentificationModeOptions();
    static QVariantMap fastIdentificationModeTexts();

    QString photosPerGroup() const;
    void setPhotosPerGroup(const QString& value);
    static QVariantList photosPerGroupOptions();
    static QVariantMap photosPerGroupTexts();

    bool categoryMetadataLoading() const;
    static QString categoryMetadataLoadingText();
    QString categoryMetadataStatusText() const;
    int revision() const { return revision_; }

    /// What the eBay Category field is given: title, placeholder, isLocked, lockedMessage, canClear.
    Q_INVOKABLE static QVariantMap categoryField(bool fixedCategory, const QString& workflowName,
                                                 int availableCategoryCount);
    /// The setup-file line of the chosen category's run contexts; "" without a composition.
    Q_INVOKABLE static QString setupFileLine(bool hasComposition, const QStringList& layerNames,
                                             const QString& selectedName);
    /// Whether the photos-per-group help line shows for the preset (raw id).
    Q_INVOKABLE static bool showsPhotosPerGroupHelp(const QString& presetID);

    /// A category-backed default's value; `revision` only makes a binding read it again.
    Q_INVOKABLE QString categoryDefaultValue(const QString& fieldName, int revision = 0) const;
    /// Writes it; a blank value marks the field cleared.
    Q_INVOKABLE void setCategoryDefaultValue(const QString& fieldName, const QString& value);
    /// What eBay would refuse of the default's value for the setup's
    /// category, said under the field as it changes; "" when it fits.
    Q_INVOKABLE QString categoryDefaultValueNote(const QString& fieldName, int revision = 0) const;

    /// A tap on the unlocked eBay Category field: the picker's context for the
    /// form's preset and current category. Nothing opens for a preset fixed to
    /// one category or when no category has an id.
    Q_INVOKABLE void openCategoryPicker();
    /// The field's "Clear": no category, the refresh ended, picker and dropdown closed.
    Q_INVOKABLE void clearCategory();

signals:
    void changed();

private:
    const ShellViewState& shell() const;
    /// The preset of the open form, else the Draft Builder's.
    const RunPresetDefinition& formPreset() const;

    MainViewState& viewState_;
    RunSetupForm& form_;
    int revision_ = 0;
};

} // namespace quendral
