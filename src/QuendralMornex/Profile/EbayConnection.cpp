#include "QuendralMornex/Profile/EbayConnection.h"

#include <QPointer>
#include <QTimer>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Url.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Profile/ProfileSectionValues.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialFailureMessageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialTestingCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"
#include "QuendralWorkflowCore/Profile/ProfileKeyTestResult.h"

namespace quendral {

namespace Rules = ProfileEbayConnectionRules;
namespace OAuth = ProfileEbayOAuthEditingCoordinator;

namespace {

constexpr EbayEnvironment live = EbayEnvironment::production;

std::string userDate(Date date) { return date::formatMediumDateShortTime(date, locale::currentLocale()); }

/// The credential test's answer as the sheet's test closure gives it: a
/// passed test's text, or the reason it proved nothing as a failure.
std::string passedTestMessage(const EbayCredentialTestResult& result)
{
    if (!result.isPassed()) throw std::runtime_error(result.message);
    return result.message;
}

/// The sign-in's steps over the store's eBay addresses; every request
/// carries `token`. The store's parts used here never change after start, so
/// a job's worker may build and call them.
OAuth::Dependencies oauthDependencies(const AppStore& store, const CancellationToken& token)
{
    const EbayAuthorizationCoordinator::Dependencies tokens = store.ebayAuthorizationDependencies(token);
    const EbayServiceAddresses addresses = store.addresses().ebay;
    return {
        .prepareAuthorization =
            [addresses](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                auto prepared = EbayAuthorizationCoordinator::prepareAuthorization(environment, credentials, addresses);
                return ProfileEbayAuthorizationPreparation{std::move(prepared.authorizationURL),
                                                           std::move(prepared.state), std::move(prepared.codeVerifier)};
            },
        .exchangeAuthorizationCode =
            [tokens](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                return EbayAuthorizationCoordinator::exchangeAuthorizationCode(
                    {.environment = environment, .credentials = credentials}, tokens);
            },
        .refreshAccessToken =
            [tokens](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                return EbayAuthorizationCoordinator::refreshAccessToken(environment, credentials, tokens);
            },
        .updatedCredentials = EbayAuthorizationCoordinator::updatedCredentials,
        .isScopeUpgradeRequiredError = EbayAuthorizationCoordinator::isScopeUpgradeRequiredError,
        .verifyCallbackState = EbayAuthorizationCoordinator::verifyAuthorizationState};
}

} // namespace

EbayConnection::EbayConnection(ProfileSheet& sheet, QObject* parent)
    : QObject(parent), sheet_(sheet), store_(sheet.store())
{
    connect(&sheet_, &ProfileSheet::stateChanged, this, &EbayConnection::sheetStateChanged);
    connect(&sheet_, &ProfileSheet::sheetDisappeared, this, &EbayConnection::cancelPendingAutoExchangeTasks);
    connect(&store_, &AppStore::profileChanged, this, &EbayConnection::changed);
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, &EbayConnection::changed);
    sheet_.setStartEbayReauthorization([this](EbayEnvironment environment, const SellerWorkspaceID& workspaceID) {
        startEbayOAuthAuthorization(environment, workspaceID);
    });
}

EbayConnection::~EbayConnection()
{
    cancelPendingAutoExchangeTasks();
    sheet_.setStartEbayReauthorization({});
}

const ProfileSheetState& EbayConnection::state() const { return sheet_.state(); }

bool EbayConnection::isTestingEbayKey() const { return state().isTestingEbayKey; }

bool EbayConnection::isRefreshingSellerTaxonomy() const { return state().isRefreshingSellerTaxonomy; }

EbayConnection::Flags EbayConnection::flags() const
{
    return {.authorizing = state().oauthAuthorizeEnvironment,
            .exchanging = state().oauthExchangeEnvironment,
            .refreshing = state().oauthRefreshEnvironment,
            .reauthorizingWorkspace = state().oauthReauthorizationWorkspaceByEnvironment};
}

std::optional<EbayEnvironment> EbayConnection::completionSheetEnvironment() const
{
    return state().oauthCompletionSheetEnvironment;
}

EbayOAuthEnvironmentCredentials EbayConnection::credentials(EbayEnvironment environment) const
{
    return state().credentials(environment);
}

void EbayConnection::setCredentials(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials)
{
    // A changed code comes back through the sheet's change and may be exchanged automatically.
    sheet_.updateState(
        [environment, &credentials](ProfileSheetState& state) { state.credentials(environment) = credentials; });
}

EbayOAuthEnvironmentCredentials EbayConnection::storedEbayCredentials(EbayEnvironment environment) const
{
    return environment == EbayEnvironment::sandbox ? store_.profile().ebaySandboxCredentials
                                                   : store_.profile().ebayProductionCredentials;
}

std::optional<SellerWorkspaceID> EbayConnection::activeWorkspaceID(EbayEnvironment environment) const
{
    const UserProfile& profile = store_.profile();
    return environment == EbayEnvironment::sandbox ? profile.activeSandboxSellerWorkspaceID
                                                   : profile.activeProductionSellerWorkspaceID;
}

void EbayConnection::present(KeyTestResult result) { sheet_.presentKeyTestResult(std::move(result)); }

void EbayConnection::sheetStateChanged(const ProfileSheetState& previous)
{
    for (const EbayEnvironment environment : {EbayEnvironment::production, EbayEnvironment::sandbox}) {
        if (previous.credentials(environment).authorizationCode != credentials(environment).authorizationCode) {
            scheduleAutoExchange(environment);
        }
    }
    emit changed();
}

// --- Panel values --------------------------------------------------------------------------

Rules::Panel EbayConnection::panel(EbayEnvironment environment) const
{
    return Rules::panel({.environment = environment,
                         .credentials = credentials(environment),
                         .workspaces = store_.sellerWorkspaces(environment),
                         .activeWorkspaceID = activeWorkspaceID(environment),
                         .flags = flags(),
                         .now = store_.now(),
                         .formatDate = userDate});
}

QString EbayConnection::clientID() const { return QString::fromStdString(credentials(live).clientID); }

void EbayConnection::setClientID(const QString& value)
{
    sheet_.updateState([&value](ProfileSheetState& state) { state.credentials(live).clientID = value.toStdString(); });
}

QString EbayConnection::clientSecret() const { return QString::fromStdString(credentials(live).clientSecret); }

void EbayConnection::setClientSecret(const QString& value)
{
    sheet_.updateState(
        [&value](ProfileSheetState& state) { state.credentials(live).clientSecret = value.toStdString(); });
}

QString EbayConnection::ruName() const { return QString::fromStdString(credentials(live).ruName); }

void EbayConnection::setRuName(const QString& value)
{
    sheet_.updateState([&value](ProfileSheetState& state) { state.credentials(live).ruName = value.toStdString(); });
}

QVariantMap EbayConnection::refreshTaxonomyButton() const
{
    return ProfileSectionValues::operationButtonMap(Rules::refreshTaxonomyButton(
        credentials(live), store_.activeSellerMarketplace(live).has_value(), isRefreshingSellerTaxonomy()));
}

QVariantMap EbayConnection::testKeyButton() const
{
    return ProfileSectionValues::operationButtonMap(Rules::testKeyButton(credentials(live), isTestingEbayKey()));
}

QString EbayConnection::callbackApprovedURL() const
{
    return QString::fromStdString(EbayOAuthDefaults::callbackApprovedURL());
}

QString EbayConnection::callbackDeclinedURL() const
{
    return QString::fromStdString(EbayOAuthDefaults::callbackDeclinedURL());
}

QVariantList EbayConnection::workspaceRows() const
{
    QVariantList rows;
    for (const auto& row : panel(live).workspaceRows) {
        rows << QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(row.workspace.id())},
            {QStringLiteral("name"), QString::fromStdString(row.workspace.displayUsername())},
            {QStringLiteral("userID"), QString::fromStdString(row.workspace.workspaceID.userID)},
            {QStringLiteral("marketplace"), QString::fromStdString(row.workspace.registrationMarketplaceID)},
            {QStringLiteral("isActive"), row.isActive}};
    }
    return rows;
}

QString EbayConnection::noWorkspaceText() const { return QString::fromStdString(panel(live).noWorkspaceText); }

bool EbayConnection::showsPermissionNotice() const { return panel(live).showsPermissionNotice; }

QString EbayConnection::permissionNoticeTitle() const
{
    return QString::fromStdString(panel(live).permissionNoticeTitle);
}

QString EbayConnection::permissionNoticeDetail() const
{
    return QString::fromStdString(panel(live).permissionNoticeDetail);
}

QVariantMap EbayConnection::reauthorizeButton() const
{
    const auto shown = panel(live);
    return shown.reauthorizeButton ? ProfileSectionValues::operationButtonMap(*shown.reauthorizeButton) : QVariantMap{};
}

QVariantMap EbayConnection::connectButton() const
{
    return ProfileSectionValues::operationButtonMap(panel(live).connectButton);
}

QVariantMap EbayConnection::refreshTokenButton() const
{
    return ProfileSectionValues::operationButtonMap(panel(live).refreshTokenButton);
}

QString EbayConnection::accessTokenLine() const { return QString::fromStdString(panel(live).accessTokenLine); }

QString EbayConnection::refreshTokenLine() const { return QString::fromStdString(panel(live).refreshTokenLine); }

QString EbayConnection::completionEnvironmentText() const
{
    const auto environment = completionSheetEnvironment();
    if (!environment) return {};
    return QString::fromStdString(
        Rules::completionSheet(*environment, credentials(*environment), flags()).environmentText);
}

QString EbayConnection::completionStateText() const
{
    const auto environment = completionSheetEnvironment();
    if (!environment) return {};
    return QString::fromStdString(Rules::completionSheet(*environment, credentials(*environment), flags()).stateText);
}

QString EbayConnection::authorizationCode() const
{
    const auto environment = completionSheetEnvironment();
    if (!environment) return {};
    return QString::fromStdString(credentials(*environment).authorizationCode);
}

void EbayConnection::setAuthorizationCode(const QString& value)
{
    const auto environment = completionSheetEnvironment();
    if (!environment) return;
    // Kept exactly as typed; the rules trim what they compare.
    sheet_.updateState([&environment, &value](ProfileSheetState& state) {
        state.credentials(*environment).authorizationCode = value.toStdString();
    });
}

QVariantMap EbayConnection::exchangeButton() const
{
    const auto environment = completionSheetEnvironment();
    if (!environment) return {};
    return ProfileSectionValues::operationButtonMap(
        Rules::completionSheet(*environment, credentials(*environment), flags()).exchangeButton);
}

bool EbayConnection::hasScheduledAutoExchange(EbayEnvironment environment) const
{
    const auto timer = autoExchangeTimers_.find(environment);
    return timer != autoExchangeTimers_.end() && timer->second->isActive();
}

Rules::SignInState EbayConnection::signInState(EbayEnvironment environment) const
{
    return Rules::signInState({.environment = environment,
                               .credentials = credentials(environment),
                               .flags = flags(),
                               .completionSheetEnvironment = completionSheetEnvironment(),
                               .hasScheduledExchange = hasScheduledAutoExchange(environment)});
}

// --- Tool buttons ----------------------------------------------------------------------------

void EbayConnection::refreshSellerTaxonomy()
{
    if (!refreshTaxonomyButton().value(QStringLiteral("isEnabled")).toBool()) return;
    sheet_.updateState([](ProfileSheetState& state) { state.isRefreshingSellerTaxonomy = true; });
    QPointer<ProfileSheet> sheet(&sheet_);
    const auto finish = [sheet](KeyTestResult result) {
        if (!sheet) return;
        sheet->presentKeyTestResult(std::move(result));
        sheet->updateState([](ProfileSheetState& state) { state.isRefreshingSellerTaxonomy = false; });
    };
    AppStore* store = &store_;
    store_.jobs().start(
        [store](const AsyncJobs::Context& context) {
            return store->refreshSellerEbayCategoryCatalog(context, live, std::nullopt);
        },
        [finish](std::string summary) { finish(KeyTestResults::taxonomyRefreshSucceeded(summary)); },
        [finish](std::exception_ptr error) {
            finish(KeyTestResults::failure(
                ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(live), error)));
        });
}

void EbayConnection::testEbayKey()
{
    if (!testKeyButton().value(QStringLiteral("isEnabled")).toBool()) return;
    const EbayOAuthEnvironmentCredentials tested = credentials(live);
    sheet_.updateState([](ProfileSheetState& state) { state.isTestingEbayKey = true; });
    // The profile's credentials from before the test: a passing test hands them back.
    const EbayOAuthEnvironmentCredentials stored = storedEbayCredentials(live);
    QPointer<ProfileSheet> sheet(&sheet_);
    const auto finish = [sheet](const ProfileEbayCredentialTestResult& result) {
        if (!sheet) return;
        if (result.updatedCredentials) {
            sheet->updateState(
                [&result](ProfileSheetState& state) { state.credentials(live) = *result.updatedCredentials; });
        }
        sheet->presentKeyTestOutcome(result.outcome);
        sheet->updateState([](ProfileSheetState& state) { state.isTestingEbayKey = false; });
    };
    AppStore* store = &store_;
    store_.jobs().start(
        [store, tested, stored](const AsyncJobs::Context& context) {
            return ProfileCredentialTestingCoordinator::performEbayCredentialTest(
                {.environment = live,
                 .credentials = tested,
                 .storedCredentials = stored,
                 .runTest =
                     [store, &context](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& value) {
                         return passedTestMessage(store->testEbayCredentials(context, environment, value));
                     },
                 .profileTestMessage =
                     [](const std::exception& error, EbayEnvironment environment) {
                         return EbayCredentialFailureMessageCoordinator::profileTestMessage(error, environment);
                     }});
        },
        finish,
        [finish](std::exception_ptr error) {
            finish({ProfileKeyTestOutcome::failure(errorReason(error)), std::nullopt});
        });
}

// --- Sign-in ------------------------------------------------------------------------------------

void EbayConnection::reauthorizeCurrentAccount()
{
    const auto shown = panel(live);
    if (!shown.activeWorkspace || !shown.reauthorizeButton || !shown.reauthorizeButton->isEnabled) return;
    startEbayOAuthAuthorization(live, shown.activeWorkspace->workspaceID);
}

void EbayConnection::connectAccount()
{
    if (!panel(live).connectButton.isEnabled) return;
    startEbayOAuthAuthorization(live, std::nullopt);
}

void EbayConnection::refreshToken()
{
    if (!panel(live).refreshTokenButton.isEnabled) return;
    refreshEbayOAuthToken(live);
}

void EbayConnection::startEbayOAuthAuthorization(EbayEnvironment environment,
                                                 const std::optional<SellerWorkspaceID>& reauthorizing)
{
    sheet_.updateState([environment, &reauthorizing](ProfileSheetState& state) {
        if (reauthorizing) {
            state.oauthReauthorizationWorkspaceByEnvironment[environment] = *reauthorizing;
        } else {
            state.oauthReauthorizationWorkspaceByEnvironment.erase(environment);
        }
        state.oauthAuthorizeEnvironment = environment;
    });

    std::optional<ProfileEbayOAuthStartResult> started;
    try {
        // Preparing the consent page is local work: no request leaves here.
        started = OAuth::startAuthorization(environment, credentials(environment),
                                            oauthDependencies(store_, CancellationToken()));
    } catch (const std::exception&) {
        const std::string reason = errorReason(std::current_exception());
        sheet_.updateState([environment](ProfileSheetState& state) {
            state.oauthReauthorizationWorkspaceByEnvironment.erase(environment);
        });
        present(KeyTestResults::failure(reason));
        sheet_.updateState([](ProfileSheetState& state) { state.oauthAuthorizeEnvironment.reset(); });
        return;
    }
    sheet_.updateState([environment, &started](ProfileSheetState& state) {
        state.credentials(environment) = started->updatedCredentials;
        if (started->clearTrackedCode) state.lastAutoExchangeCodeByEnvironment.erase(environment);
    });
    store_.saveEbayOAuthEditingCredentials(started->updatedCredentials, environment);
    sheet_.updateState(
        [environment](ProfileSheetState& state) { state.oauthCompletionSheetEnvironment = environment; });
    PlatformWorkspace::open(started->authorizationURL);
    sheet_.updateState([](ProfileSheetState& state) { state.oauthAuthorizeEnvironment.reset(); });
}

void EbayConnection::exchangeNow()
{
    const auto environment = completionSheetEnvironment();
    if (!environment || !exchangeButton().value(QStringLiteral("isEnabled")).toBool()) return;
    exchangeEbayOAuthCode(*environment, false);
}

void EbayConnection::closeCompletionSheet()
{
    // A waiting automatic exchange still runs.
    sheet_.updateState([](ProfileSheetState& state) { state.oauthCompletionSheetEnvironment.reset(); });
}

void EbayConnection::exchangeEbayOAuthCode(EbayEnvironment environment, bool showSuccessResult)
{
    sheet_.updateState([environment](ProfileSheetState& state) { state.oauthExchangeEnvironment = environment; });

    const EbayOAuthEnvironmentCredentials previous = credentials(environment);
    const Date issuedAt = store_.now();
    std::optional<SellerWorkspaceID> reauthorized;
    const auto& targets = state().oauthReauthorizationWorkspaceByEnvironment;
    if (const auto entry = targets.find(environment); entry != targets.end()) reauthorized = entry->second;

    QPointer<EbayConnection> self(this);
    AppStore* store = &store_;
    store_.jobs().start(
        [store, environment, previous, issuedAt, showSuccessResult](const AsyncJobs::Context& context) {
            return OAuth::exchangeAuthorizationCode({.environment = environment,
                                                     .credentials = previous,
                                                     .showSuccessResult = showSuccessResult,
                                                     .issuedAt = issuedAt},
                                                    oauthDependencies(*store, context.token()));
        },
        [self, store, environment, reauthorized, previous](ProfileEbayOAuthOperationResult result) {
            if (!self) return;
            if (!result.updatedCredentials) {
                self->finishExchange(environment, result, reauthorized);
                return;
            }
            self->applyExchangeResult(environment, result, reauthorized);
            // Signed in: the account data and the seller's categories are
            // brought up to date before the exchange counts as finished. The
            // sign-in's wait for draft saves begins here, where it was asked.
            store->beginSignInDraftSaveWait();
            store->jobs().start(
                [store, environment, reauthorized, previous, result](const AsyncJobs::Context& context) {
                    return OAuth::autoRefreshAccountDataAfterSuccessfulAuthorization(
                        {.result = result,
                         .environment = environment,
                         .previousCredentials = previous,
                         .refreshAccountData =
                             [store, &context, reauthorized](EbayEnvironment env) {
                                 return store->ebayAccount()
                                     ->syncEbayAccountData(context, env, reauthorized)
                                     .identity.registrationMarketplaceID;
                             },
                         .refreshSellerTaxonomy =
                             [store, &context](EbayEnvironment env, const std::string& marketplaceID) {
                                 store->refreshSellerEbayCategoryCatalog(context, env, marketplaceID);
                             }});
                },
                [self, store, environment, reauthorized](const ProfileEbayOAuthOperationResult& refreshed) {
                    store->endSignInDraftSaveWait();
                    if (self) self->finishExchange(environment, refreshed, reauthorized);
                },
                [self, store, environment, reauthorized, result](std::exception_ptr) {
                    // The store closed under the refresh: nothing more to show.
                    store->endSignInDraftSaveWait();
                    if (self) self->finishExchange(environment, result, reauthorized);
                });
        },
        [self, environment, reauthorized](std::exception_ptr error) {
            if (!self) return;
            ProfileEbayOAuthOperationResult failed;
            failed.clearTrackedCode = true;
            failed.storeErrorMessage = "Failed to exchange eBay authorization code for " +
                                       std::string(displayName(environment)) + ": " + errorReason(error);
            self->finishExchange(environment, failed, reauthorized);
        });
}

void EbayConnection::applyExchangeResult(EbayEnvironment environment, const ProfileEbayOAuthOperationResult& result,
                                         const std::optional<SellerWorkspaceID>&)
{
    sheet_.updateState([environment, &result](ProfileSheetState& state) {
        state.credentials(environment) = *result.updatedCredentials;
    });
    // The tokens become the environment's pending sign-in; the account
    // refresh files them with the seller's workspace.
    store_.saveEbayOAuthEditingCredentials(*result.updatedCredentials, environment);
    sheet_.updateState([environment, &result](ProfileSheetState& state) {
        if (result.closeCompletionSheet && state.oauthCompletionSheetEnvironment == environment) {
            state.oauthCompletionSheetEnvironment.reset();
        }
    });
}

void EbayConnection::finishExchange(EbayEnvironment environment, const ProfileEbayOAuthOperationResult& result,
                                    const std::optional<SellerWorkspaceID>& reauthorized)
{
    const bool failed = result.outcome && !result.outcome->isSuccess;
    const EbayOAuthEnvironmentCredentials stored = storedEbayCredentials(environment);
    sheet_.updateState([&](ProfileSheetState& state) {
        // After a failed exchange the target stays, so that a retry
        // reauthorizes the same workspace; after the account refresh it goes.
        if (result.updatedCredentials) state.oauthReauthorizationWorkspaceByEnvironment.erase(environment);
        // A reauthorization that failed shows the store's credentials again:
        // the account the seller had.
        if (reauthorized && failed) state.credentials(environment) = stored;
        if (result.closeCompletionSheet && state.oauthCompletionSheetEnvironment == environment) {
            state.oauthCompletionSheetEnvironment.reset();
        }
        if (result.clearTrackedCode) state.lastAutoExchangeCodeByEnvironment.erase(environment);
    });
    if (result.outcome) present(KeyTestResults::fromOutcome(*result.outcome));
    if (result.storeErrorMessage) {
        // Told over the sheet by its result already: kept in the Activity
        // Center alone. A failed exchange has no result of its own: the store
        // tells it in the window the seller is in, the code entry window
        // while it is up.
        if (result.outcome) {
            store_.keepToldFailure(MessageSource::ebaySignIn, *result.storeErrorMessage);
        } else {
            store_.setLastErrorMessage(MessageSource::ebaySignIn, *result.storeErrorMessage);
        }
    }
    sheet_.updateState([](ProfileSheetState& state) { state.oauthExchangeEnvironment.reset(); });
}

// --- Automatic exchange ---------------------------------------------------------------------

QTimer* EbayConnection::autoExchangeTimer(EbayEnvironment environment)
{
    QTimer*& timer = autoExchangeTimers_[environment];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, environment] {
            const auto expected = scheduledCode_.find(environment);
            if (expected == scheduledCode_.end()) return;
            const std::string code = expected->second;
            scheduledCode_.erase(expected);
            runAutoExchange(environment, code);
        });
    }
    return timer;
}

void EbayConnection::scheduleAutoExchange(EbayEnvironment environment)
{
    std::optional<std::string> lastCode;
    const auto& tracked = state().lastAutoExchangeCodeByEnvironment;
    if (const auto last = tracked.find(environment); last != tracked.end()) lastCode = last->second;
    const auto code = OAuth::pendingAutoExchangeCodeSnapshot(
        {.environment = environment,
         .credentials = credentials(environment),
         .hasLoadedProfile = state().hasLoadedProfile,
         .isExchangeInFlight = state().oauthExchangeEnvironment.has_value(),
         .lastAutoExchangedCode = lastCode});
    // Without a code a waiting exchange is left alone: when it comes due it
    // finds the code changed and does nothing.
    if (!code) return;
    QTimer* timer = autoExchangeTimer(environment);
    timer->stop();
    scheduledCode_[environment] = *code;
    timer->start(autoExchangeDelayMs_);
    emit changed();
}

void EbayConnection::runAutoExchange(EbayEnvironment environment, const std::string& expectedCode)
{
    const bool shouldRun = OAuth::shouldExecuteAutoExchange(
        {.latestAuthorizationCode = credentials(environment).authorizationCode,
         .expectedAuthorizationCode = expectedCode,
         .isExchangeInFlight = state().oauthExchangeEnvironment.has_value()});
    if (shouldRun) {
        sheet_.updateState([environment, &expectedCode](ProfileSheetState& state) {
            state.lastAutoExchangeCodeByEnvironment[environment] = expectedCode;
        });
        exchangeEbayOAuthCode(environment, false);
    }
    emit changed();
}

void EbayConnection::cancelPendingAutoExchangeTasks()
{
    for (const EbayEnvironment environment : {EbayEnvironment::production, EbayEnvironment::sandbox}) {
        if (const auto timer = autoExchangeTimers_.find(environment); timer != autoExchangeTimers_.end()) {
            timer->second->stop();
        }
        scheduledCode_.erase(environment);
    }
}

// --- Token refresh and the permission notice --------------------------------------------------

void EbayConnection::refreshEbayOAuthToken(EbayEnvironment environment)
{
    const EbayOAuthEnvironmentCredentials current = credentials(environment);
    if (Rules::refreshNeedsPermissionUpgrade(environment, current, activeWorkspaceID(environment))) {
        showEbayPermissionUpgradeRequired(environment);
        return;
    }
    sheet_.updateState([environment](ProfileSheetState& state) { state.oauthRefreshEnvironment = environment; });
    const Date issuedAt = store_.now();
    QPointer<EbayConnection> self(this);
    const auto finish = [self, environment](const ProfileEbayOAuthOperationResult& result) {
        if (!self) return;
        if (result.updatedCredentials) {
            self->sheet_.updateState([environment, &result](ProfileSheetState& state) {
                state.credentials(environment) = *result.updatedCredentials;
            });
            self->store_.saveEbayOAuthEditingCredentials(*result.updatedCredentials, environment);
        }
        if (result.outcome) {
            if (Rules::isScopeFailure(*result.outcome)) {
                self->showEbayPermissionUpgradeRequired(environment);
            } else {
                self->present(KeyTestResults::fromOutcome(*result.outcome));
            }
        }
        self->sheet_.updateState([](ProfileSheetState& state) { state.oauthRefreshEnvironment.reset(); });
    };
    AppStore* store = &store_;
    store_.jobs().start(
        [store, environment, current, issuedAt](const AsyncJobs::Context& context) {
            return OAuth::refreshAccessToken({.environment = environment, .credentials = current, .issuedAt = issuedAt},
                                             oauthDependencies(*store, context.token()));
        },
        finish,
        [finish](std::exception_ptr error) {
            ProfileEbayOAuthOperationResult failed;
            failed.outcome = ProfileKeyTestOutcome::failure(errorReason(error));
            finish(failed);
        });
}

void EbayConnection::showEbayPermissionUpgradeRequired(EbayEnvironment environment)
{
    present(KeyTestResults::permissionUpgradeRequired(environment, activeWorkspaceID(environment),
                                                      store_.sellerWorkspaces(environment)));
}

// --- Links and the clipboard ------------------------------------------------------------------

void EbayConnection::copyToClipboard(const QString& text) const { PlatformClipboard::write(text.toStdString()); }

bool EbayConnection::handleProfileSheetOpenURL(const QString& address)
{
    const std::string text = address.toStdString();
    if (Rules::isAccountDataLink(text)) {
        sheet_.presentNestedEbayAccountDataSheet();
        return true;
    }
    const auto url = Url::parse(text);
    if (url && url->scheme() == "https") PlatformWorkspace::open(*url);
    return false;
}

} // namespace quendral
