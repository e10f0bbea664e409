#pragma once
// The saved drafts list as the workspace shows it: one row per listed draft,
// in list order, with everything its card draws as roles (its texts, its
// readiness as currently edited, its cover photo, the legacy badge, whether
// it is selected or marked). Rows read the stored draft and the cached
// readiness by id when the view asks, so scrolling judges no readiness and
// reads no file; a change to one draft announces that row alone. The rows
// read through `SavedDraftCardSource`, which the workspace implements.
//
// (The draft store's own list of every saved draft, in store order, is
// `SavedDraftListModel`.)

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftStore/DraftListModels.h"

namespace quendral {

struct SavedDraftListingReadiness;
struct SavedListingDraft;

/// What a card reads by draft id: the stored draft, its readiness as edited,
/// the selection and marks, and where the photos lie.
class SavedDraftCardSource {
public:
    virtual ~SavedDraftCardSource() = default;
    /// Null when the store holds no draft with the id.
    virtual const SavedListingDraft* savedDraftWithID(const Uuid& id) const = 0;
    virtual SavedDraftListingReadiness liveSavedDraftReadiness(const SavedListingDraft& draft) const = 0;
    virtual const std::optional<Uuid>& selectedSavedDraftID() const = 0;
    virtual bool isMarkedForBulkAction(const Uuid& id) const = 0;
    virtual bool showsLegacyBadge(const SavedListingDraft& draft) const = 0;
    virtual const std::filesystem::path& draftImagesFolder() const = 0;
    /// Changes whenever the stored draft does.
    virtual std::uint64_t savedDraftRevision(const Uuid& id) const = 0;
    /// Changes whenever the stored list does.
    virtual std::uint64_t savedDraftsRevision() const = 0;
    /// The one draft whose content alone changed since the list's revision `since`; none otherwise.
    virtual std::optional<Uuid> savedDraftChangedAloneSince(std::uint64_t since) const = 0;
};

class SavedDraftCardListModel : public DraftIDListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The saved drafts workspace owns its list.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The list shows its first rows (the view keeps it told): only then
    /// does a change that brings rows in take out the rows they push down first.
    Q_PROPERTY(bool shownFromTop READ shownFromTop WRITE setShownFromTop NOTIFY shownFromTopChanged FINAL)

public:
    enum Role {
        DraftIDRole = Qt::UserRole + 1,
        TitleTextRole,
        PriceTextRole,
        CreatedAtTextRole,
        ReadinessTextRole,
        IsReadyRole,
        IssueCountRole,
        PhotoURLRole,
        PhotoUnavailableRole,
        PhotoRotationDegreesRole,
        ShowsLegacyBadgeRole,
        IsSelectedRole,
        IsMarkedRole,
    };

    /// `source` outlives the model.
    explicit SavedDraftCardListModel(const SavedDraftCardSource& source, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    bool shownFromTop() const { return shownFromTop_; }
    void setShownFromTop(bool value);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Moves the rows to `draftIDs`; `draftIDsChanged` follows each step.
    /// While the view shows the top, a change that brings rows in above
    /// listed ones takes two steps: the listed rows from where the first new
    /// row comes in leave (all but the first row, when that is where), then
    /// every row from there on comes in. A list view makes
    /// the cards of rows brought in before it sets aside those they push
    /// out of sight, so in one step a page of new rows makes a page of new
    /// cards; laid out after the first step, the list refills the cards it
    /// set aside. No frame is drawn between the steps.
    void setDraftIDs(const std::vector<Uuid>& draftIDs);
    /// The stored drafts changed: the rows whose draft changed since the view
    /// last read it announce so, and only they (an autosave saves one draft).
    void draftsChanged();
    /// The readiness of these drafts changed.
    void readinessChanged(const std::set<Uuid>& draftIDs);
    /// The account data behind the legacy badge changed.
    void legacyBadgesChanged();
    /// The selection or the marks of these drafts changed.
    void marksChanged(const std::set<Uuid>& draftIDs);
    /// The row of a draft; -1 when it is not listed.
    Q_INVOKABLE int rowOf(const QString& draftID) const;

signals:
    /// The rows now list other drafts: sent after each step of a change,
    /// once its rows were removed or inserted.
    void draftIDsChanged();
    void shownFromTopChanged();

private:
    /// The rows of these drafts announce `roles`, in runs of neighbouring rows.
    void rowsChanged(const std::set<Uuid>& draftIDs, const QList<int>& roles);

    const SavedDraftCardSource& source_;
    /// The revision of each draft as its row was last read.
    std::unordered_map<Uuid, std::uint64_t> readRevisions_;
    /// The list's revision when every row's draft was last read.
    std::optional<std::uint64_t> readAtListRevision_;
    /// Without a view that says so, every change takes one step.
    bool shownFromTop_ = false;
};

} // namespace quendral
