#include "QuendralMornex/Profile/SellerWorkspaceCardsModel.h"

#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace {

QString profileCardText(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QString();
}

} // namespace

SellerWorkspaceCardsModel::SellerWorkspaceCardsModel(AppStore& store, Actions actions, QObject* parent)
    : QAbstractListModel(parent), store_(store), actions_(std::move(actions))
{
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, &SellerWorkspaceCardsModel::refresh);
    connect(&store_, &AppStore::profileChanged, this, &SellerWorkspaceCardsModel::refresh);
    connect(&store_, &AppStore::operationLocksChanged, this, &SellerWorkspaceCardsModel::refresh);
    refresh();
}

void SellerWorkspaceCardsModel::setEnvironment(EbayEnvironment environment)
{
    if (environment_ == environment) return;
    environment_ = environment;
    refresh();
}

void SellerWorkspaceCardsModel::refresh()
{
    const UserProfile& profile = store_.profile();
    const std::optional<SellerWorkspaceID>& activeID = environment_ == EbayEnvironment::production
                                                           ? profile.activeProductionSellerWorkspaceID
                                                           : profile.activeSandboxSellerWorkspaceID;
    const bool isBusy = ProfileSheetRules::hasActiveOperation(store_.operationLocks());
    const std::string localeID = locale::currentLocale();
    std::vector<ProfileSheetRules::SellerWorkspaceCard> cards;
    for (const SellerWorkspaceSummary& workspace : store_.sellerWorkspaces(environment_)) {
        cards.push_back(ProfileSheetRules::sellerWorkspaceCard({.workspace = workspace,
                                                                .isActive = activeID == workspace.workspaceID,
                                                                .isAnyOperationActive = isBusy,
                                                                .localeID = localeID}));
    }
    if (cards == cards_) return;
    const bool countChanges = cards.size() != cards_.size();
    beginResetModel();
    cards_ = std::move(cards);
    endResetModel();
    if (countChanges) emit countChanged();
}

int SellerWorkspaceCardsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant SellerWorkspaceCardsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) return {};
    const ProfileSheetRules::SellerWorkspaceCard& card = cards_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case WorkspaceIDRole: return QString::fromStdString(card.id);
    case TitleRole: return QString::fromStdString(card.title);
    case UserIDRole: return QString::fromStdString(card.userID);
    case MarketplaceLineRole: return profileCardText(card.marketplaceLine);
    case LastSyncedLineRole: return profileCardText(card.lastSyncedLine);
    case PolicyCapsuleRole: return card.usesBusinessPolicies ? QStringLiteral("Policies") : QStringLiteral("Legacy");
    case UsesBusinessPoliciesRole: return card.usesBusinessPolicies;
    case IsActiveRole: return card.isActive;
    case CanSwitchRole: return card.canSwitch;
    case CanDeleteRole: return card.canDelete;
    case AccountTypeRole: return profileCardText(card.accountType);
    default: return {};
    }
}

QHash<int, QByteArray> SellerWorkspaceCardsModel::roleNames() const
{
    return {{WorkspaceIDRole, "workspaceID"},
            {TitleRole, "title"},
            {UserIDRole, "userID"},
            {MarketplaceLineRole, "marketplaceLine"},
            {LastSyncedLineRole, "lastSyncedLine"},
            {PolicyCapsuleRole, "policyCapsule"},
            {UsesBusinessPoliciesRole, "usesBusinessPolicies"},
            {IsActiveRole, "isActive"},
            {CanSwitchRole, "canSwitch"},
            {CanDeleteRole, "canDelete"},
            {AccountTypeRole, "accountType"}};
}

void SellerWorkspaceCardsModel::switchWorkspace(int row)
{
    if (row < 0 || row >= count() || !actions_.switchWorkspace) return;
    // By value: the switch rebuilds the cards while it still reads the id.
    const ProfileSheetRules::SellerWorkspaceCard& card = cards_[static_cast<std::size_t>(row)];
    if (!card.canSwitch) return;
    const SellerWorkspaceID workspaceID = card.workspaceID;
    actions_.switchWorkspace(workspaceID);
}

void SellerWorkspaceCardsModel::requestDeletion(int row)
{
    if (row < 0 || row >= count() || !actions_.requestDeletion) return;
    const ProfileSheetRules::SellerWorkspaceCard& card = cards_[static_cast<std::size_t>(row)];
    if (!card.canDelete) return;
    const SellerWorkspaceID workspaceID = card.workspaceID;
    actions_.requestDeletion(workspaceID);
}

} // namespace quendral
