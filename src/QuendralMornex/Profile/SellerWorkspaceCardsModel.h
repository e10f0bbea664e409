#pragma once
// The seller workspace cards of the profile sheet's eBay panel: one row per
// workspace the store knows for the environment, in the store's order, with
// what its card shows and whether its Switch and Delete can be pressed. It
// follows the store's workspaces, the profile's active workspace and the
// operation locks; the rows are rebuilt only when a card changes.

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetRules.h"

namespace quendral {

class AppStore;

class SellerWorkspaceCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profile sheet owns its workspace cards.")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        WorkspaceIDRole = Qt::UserRole + 1,
        TitleRole,
        UserIDRole,
        /// Empty when the marketplace is not a supported one.
        MarketplaceLineRole,
        /// Empty when the workspace was never synced.
        LastSyncedLineRole,
        /// "Policies" or "Legacy".
        PolicyCapsuleRole,
        UsesBusinessPoliciesRole,
        IsActiveRole,
        CanSwitchRole,
        CanDeleteRole,
        /// As stored; empty when blank.
        AccountTypeRole,
    };
    Q_ENUM(Role)

    /// What the cards' buttons do; the profile sheet hands them in.
    struct Actions {
        std::function<void(const SellerWorkspaceID&)> switchWorkspace;
        std::function<void(const SellerWorkspaceID&)> requestDeletion;
    };

    SellerWorkspaceCardsModel(AppStore& store, Actions actions, QObject* parent = nullptr);

    /// The environment whose workspaces are listed (the store lists production's for both).
    EbayEnvironment environment() const { return environment_; }
    void setEnvironment(EbayEnvironment environment);
    const std::vector<ProfileSheetRules::SellerWorkspaceCard>& cards() const { return cards_; }
    int count() const { return static_cast<int>(cards_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void switchWorkspace(int row);
    Q_INVOKABLE void requestDeletion(int row);
    /// Rebuilds the cards from the store now.
    void refresh();

signals:
    void countChanged();

private:
    AppStore& store_;
    Actions actions_;
    EbayEnvironment environment_ = EbayEnvironment::production;
    std::vector<ProfileSheetRules::SellerWorkspaceCard> cards_;
};

} // namespace quendral
