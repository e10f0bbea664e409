#pragma once
// The Fill Blank Specifics photo choice: the seller ticks which photos go with
// the request. One class, two instances: the draft choice (a saved draft or a
// draft-queue row, open while the main view holds a photo selection context)
// and the live listing choice (open while its flag is up and an edit session
// is loaded). Both keep their selection and alert message in the main view's
// state, so a reset or a closed edit session closes them too.
//
// Confirming never closes the choice itself: the fill it hands the photos to
// closes it before starting, and a choice with nothing ticked stays open with
// the "No Photos Selected" alert.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoiceModel.h"
#include "QuendralWorkflowCore/SpecificsFill/FillPhotoChoiceRules.h"

namespace quendral {

class MainViewState;

class FillPhotoChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the photo choices.")

    Q_PROPERTY(bool isPresented READ isPresented NOTIFY changed)
    Q_PROPERTY(QString detailText READ detailText CONSTANT)
    Q_PROPERTY(QString emptyStateDescription READ emptyStateDescription NOTIFY changed)
    Q_PROPERTY(bool hasPhotos READ hasPhotos NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    /// "2 selected".
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool canSelectAll READ canSelectAll NOTIFY changed)
    Q_PROPERTY(bool canDeselectAll READ canDeselectAll NOTIFY changed)
    /// The "No Photos Selected" alert shows while there is a message.
    Q_PROPERTY(bool isShowingAlert READ isShowingAlert NOTIFY changed)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY changed)
    Q_PROPERTY(quendral::FillPhotoChoiceModel* photos READ photos CONSTANT)

public:
    enum class Kind { draft, sellerActiveListing };

    /// `viewState` outlives the choice.
    FillPhotoChoice(Kind kind, MainViewState& viewState, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    bool isPresented() const;
    QString detailText() const;
    QString emptyStateDescription() const;
    bool hasPhotos() const { return !photos_.photos().empty(); }
    int selectedCount() const { return static_cast<int>(presentation_.selectedCount); }
    QString countText() const { return QString::fromStdString(presentation_.countText); }
    bool canSelectAll() const { return presentation_.canSelectAll; }
    bool canDeselectAll() const { return presentation_.canDeselectAll; }
    bool isShowingAlert() const;
    QString alertMessage() const;
    FillPhotoChoiceModel* photos() { return &photos_; }

    /// The photos offered, in list order (none while closed).
    std::vector<SavedDraftImage> images() const;
    /// The ticked ids as stored, stale ones included.
    const std::set<Uuid>& selectedImageIDs() const;

    /// The live listing choice's opener: with a loaded edit session, ticks every
    /// photo of the session, clears the message and shows the choice; without
    /// one, does nothing. The draft choice is opened by whoever stores its context.
    void presentSellerActiveListingFillPhotoSelection();

    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deselectAll();
    /// A click on the photo at `index` of the grid.
    Q_INVOKABLE void toggle(int index);
    /// The confirm button (Return): hands the ticked photos on, or shows the alert.
    Q_INVOKABLE void confirm();
    /// "Cancel" (Escape): closes the choice and forgets its selection and message.
    Q_INVOKABLE void cancel();
    /// The alert went away, by "OK" or otherwise.
    Q_INVOKABLE void dismissAlert();

signals:
    void changed();
    /// The draft choice confirmed with its context and the ticked photos in list order.
    void confirmed(const quendral::DraftFillPhotoSelectionContext& context,
                   const std::vector<quendral::SavedDraftImage>& selectedImages);
    /// The live listing choice confirmed with the ticked photos in list order.
    void liveListingConfirmed(const std::vector<quendral::SavedDraftImage>& selectedImages);

private:
    /// The offered photos with their files, from the state.
    std::vector<FillPhotoChoicePhoto> offeredPhotos() const;
    void setSelection(std::set<Uuid> selection);
    void setMessage(std::optional<std::string> message);
    void refresh();

    /// What the card shows, compared on each state change so the card hears only of its own.
    struct Shown {
        bool isPresented = false;
        FillPhotoChoiceRules::Presentation presentation{};
        QString alertMessage;
        bool isShowingAlert = false;
        QString emptyStateDescription;

        friend bool operator==(const Shown&, const Shown&) = default;
    };

    Kind kind_;
    MainViewState& viewState_;
    FillPhotoChoiceModel photos_;
    FillPhotoChoiceRules::Presentation presentation_{};
    Shown shown_{};
};

} // namespace quendral
