#pragma once
// The backend of the profile sheet's eBay card: the seller taxonomy refresh
// and the credential test, the Live credentials and account panel, the
// sign-in with its code entry window and the automatic exchange of a pasted
// code (one 450 ms timer per environment), the token refresh with its
// permission notice, the callback addresses and the sheet's own link. What it
// edits and the flags of what runs are the profile sheet's state; the timers
// are this object's. Long work runs as jobs of the store; their outcomes come
// back on the UI thread, and an outcome that arrives after the sheet is gone
// is dropped.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralWorkflowCore/Profile/ProfileEbayConnectionRules.h"
#include "QuendralWorkflowCore/Profile/ProfileEbayOAuthEditingCoordinator.h"

class QTimer;

namespace quendral {

class AppStore;
class ProfileSheet;
struct KeyTestResult;
struct ProfileSheetState;

class EbayConnection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view makes the profile sheet's section backends.")

    // The Live panel's fields (the sheet's production credentials).
    Q_PROPERTY(QString clientID READ clientID WRITE setClientID NOTIFY changed)
    Q_PROPERTY(QString clientSecret READ clientSecret WRITE setClientSecret NOTIFY changed)
    Q_PROPERTY(QString ruName READ ruName WRITE setRuName NOTIFY changed)

    /// Maps of `text`, `symbol`, `isBusy`, `isEnabled`.
    Q_PROPERTY(QVariantMap refreshTaxonomyButton READ refreshTaxonomyButton NOTIFY changed)
    Q_PROPERTY(QVariantMap testKeyButton READ testKeyButton NOTIFY changed)
    Q_PROPERTY(QString callbackApprovedURL READ callbackApprovedURL CONSTANT)
    Q_PROPERTY(QString callbackDeclinedURL READ callbackDeclinedURL CONSTANT)

    /// Maps of `id`, `name`, `userID`, `marketplace`, `isActive`.
    Q_PROPERTY(QVariantList workspaceRows READ workspaceRows NOTIFY changed)
    Q_PROPERTY(QString noWorkspaceText READ noWorkspaceText NOTIFY changed)
    Q_PROPERTY(bool showsPermissionNotice READ showsPermissionNotice NOTIFY changed)
    Q_PROPERTY(QString permissionNoticeTitle READ permissionNoticeTitle NOTIFY changed)
    Q_PROPERTY(QString permissionNoticeDetail READ permissionNoticeDetail NOTIFY changed)
    /// Empty when there is no active workspace.
    Q_PROPERTY(QVariantMap reauthorizeButton READ reauthorizeButton NOTIFY changed)
    Q_PROPERTY(QVariantMap connectButton READ connectButton NOTIFY changed)
    Q_PROPERTY(QVariantMap refreshTokenButton READ refreshTokenButton NOTIFY changed)
    Q_PROPERTY(QString accessTokenLine READ accessTokenLine NOTIFY changed)
    Q_PROPERTY(QString refreshTokenLine READ refreshTokenLine NOTIFY changed)

    /// The code entry window is up (for Live; a sandbox one only when a caller starts it).
    Q_PROPERTY(bool isCompletionSheetPresented READ isCompletionSheetPresented NOTIFY changed)
    Q_PROPERTY(QString completionEnvironmentText READ completionEnvironmentText NOTIFY changed)
    Q_PROPERTY(QString completionStateText READ completionStateText NOTIFY changed)
    Q_PROPERTY(QString authorizationCode READ authorizationCode WRITE setAuthorizationCode NOTIFY changed)
    Q_PROPERTY(QVariantMap exchangeButton READ exchangeButton NOTIFY changed)

public:
    using Flags = ProfileEbayConnectionRules::OperationFlags;

    /// Becomes the sheet's reauthorization (the result window's "Reauthorize Account").
    EbayConnection(ProfileSheet& sheet, QObject* parent = nullptr);
    /// Going away cancels the waiting automatic exchanges; running work finishes unseen.
    ~EbayConnection() override;

    /// The pause between the last qualifying change of a pasted code and its
    /// exchange: 450 ms; tests shorten it.
    int autoExchangeDelayMs() const { return autoExchangeDelayMs_; }
    void setAutoExchangeDelayMs(int milliseconds) { autoExchangeDelayMs_ = milliseconds; }

    QString clientID() const;
    void setClientID(const QString& value);
    QString clientSecret() const;
    void setClientSecret(const QString& value);
    QString ruName() const;
    void setRuName(const QString& value);

    QVariantMap refreshTaxonomyButton() const;
    QVariantMap testKeyButton() const;
    QString callbackApprovedURL() const;
    QString callbackDeclinedURL() const;
    QVariantList workspaceRows() const;
    QString noWorkspaceText() const;
    bool showsPermissionNotice() const;
    QString permissionNoticeTitle() const;
    QString permissionNoticeDetail() const;
    QVariantMap reauthorizeButton() const;
    QVariantMap connectButton() const;
    QVariantMap refreshTokenButton() const;
    QString accessTokenLine() const;
    QString refreshTokenLine() const;
    bool isCompletionSheetPresented() const { return completionSheetEnvironment().has_value(); }
    QString completionEnvironmentText() const;
    QString completionStateText() const;
    QString authorizationCode() const;
    void setAuthorizationCode(const QString& value);
    QVariantMap exchangeButton() const;

    // --- The sheet's state, as the card reads it ----------------------------------------------
    bool isTestingEbayKey() const;
    bool isRefreshingSellerTaxonomy() const;
    Flags flags() const;
    std::optional<EbayEnvironment> completionSheetEnvironment() const;
    bool hasScheduledAutoExchange(EbayEnvironment environment) const;
    ProfileEbayConnectionRules::SignInState signInState(EbayEnvironment environment) const;
    ProfileEbayConnectionRules::Panel panel(EbayEnvironment environment) const;

    // --- The operations -----------------------------------------------------------------
    Q_INVOKABLE void refreshSellerTaxonomy();
    Q_INVOKABLE void testEbayKey();
    Q_INVOKABLE void connectAccount();
    Q_INVOKABLE void reauthorizeCurrentAccount();
    Q_INVOKABLE void refreshToken();
    Q_INVOKABLE void exchangeNow();
    Q_INVOKABLE void closeCompletionSheet();
    /// The callback fields' copy buttons: the address exactly as shown.
    Q_INVOKABLE void copyToClipboard(const QString& text) const;
    /// A link in the sheet's texts: the account data link opens the account
    /// data sheet; an https address goes to the browser; anything else is
    /// refused. True when it was handled here.
    Q_INVOKABLE bool handleProfileSheetOpenURL(const QString& address);

    /// Records the workspace to reauthorize (or forgets it), prepares the
    /// consent page, saves the pending sign-in, opens the code window and the browser.
    void startEbayOAuthAuthorization(EbayEnvironment environment,
                                     const std::optional<SellerWorkspaceID>& reauthorizing);
    void exchangeEbayOAuthCode(EbayEnvironment environment, bool showSuccessResult);
    void scheduleAutoExchange(EbayEnvironment environment);
    void cancelPendingAutoExchangeTasks();
    void refreshEbayOAuthToken(EbayEnvironment environment);
    void showEbayPermissionUpgradeRequired(EbayEnvironment environment);

    EbayOAuthEnvironmentCredentials credentials(EbayEnvironment environment) const;
    void setCredentials(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials);
    /// The store's saved credentials of the environment.
    EbayOAuthEnvironmentCredentials storedEbayCredentials(EbayEnvironment environment) const;

signals:
    void changed();

private:
    const ProfileSheetState& state() const;
    std::optional<SellerWorkspaceID> activeWorkspaceID(EbayEnvironment environment) const;
    void present(KeyTestResult result);
    /// The sheet's state changed: a changed code may be exchanged automatically.
    void sheetStateChanged(const ProfileSheetState& previous);
    void runAutoExchange(EbayEnvironment environment, const std::string& expectedCode);
    void applyExchangeResult(EbayEnvironment environment, const ProfileEbayOAuthOperationResult& result,
                             const std::optional<SellerWorkspaceID>& reauthorized);
    void finishExchange(EbayEnvironment environment, const ProfileEbayOAuthOperationResult& result,
                        const std::optional<SellerWorkspaceID>& reauthorized);
    QTimer* autoExchangeTimer(EbayEnvironment environment);

    ProfileSheet& sheet_;
    AppStore& store_;
    int autoExchangeDelayMs_ = 450;
    /// One waiting automatic exchange per environment, with the code it waits for.
    std::map<EbayEnvironment, QTimer*> autoExchangeTimers_;
    std::map<EbayEnvironment, std::string> scheduledCode_;
};

} // namespace quendral
