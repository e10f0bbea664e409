#pragma once
// Long operations of the application (runs, publishes, syncs, category
// changes, live-listing updates, a draft save a workspace change waits for)
// and the failures told without one, recorded as locks: what runs, where, whether
// it keeps other work in that place from starting, and how it ended. Locks
// live in memory only.

#include <optional>
#include <string>
#include <utility>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

enum class AppOperationKind {
    identificationRun,
    publishSavedDraft,
    publishPostRunDraft,
    bulkPublishSavedDrafts,
    bulkPublishPostRunDrafts,
    updateSellerActiveListing,
    fillSellerActiveListingSpecifics,
    changeSavedDraftCategory,
    changePostRunDraftCategory,
    syncEbayAccountData,
    syncEbaySellerListings,
    /// A save of rows as drafts that a seller workspace change waits for.
    saveRowsAsDrafts,
    /// A failure told to the seller that no operation of its own records (a
    /// save of rows as drafts, a sign-in's code exchange, a file the store
    /// could not write): kept beside the operations until the seller dismisses it.
    toldFailure,
};

/// Where in the application an operation runs. The two per-draft places carry
/// the id of their saved draft or post-run row; the others carry none.
struct AppOperationScope {
    enum class Kind { savedDraft, postRunDraft, app, workspace, sellerActiveListings, accountSheet };

    Kind kind = Kind::app;
    /// The saved draft's or row's id for the per-draft kinds; nil otherwise.
    Uuid entityID{};

    static AppOperationScope savedDraft(Uuid draftID) { return {Kind::savedDraft, draftID}; }
    static AppOperationScope postRunDraft(Uuid rowID) { return {Kind::postRunDraft, rowID}; }
    static AppOperationScope app() { return {Kind::app, {}}; }
    static AppOperationScope workspace() { return {Kind::workspace, {}}; }
    static AppOperationScope sellerActiveListings() { return {Kind::sellerActiveListings, {}}; }
    static AppOperationScope accountSheet() { return {Kind::accountSheet, {}}; }

    /// Whether an active blocking lock in this scope keeps work in `other`
    /// from starting: `app` blocks everything, `workspace` also blocks the live
    /// listings workspace, and every other scope blocks only itself (the same
    /// draft or row). Not symmetric.
    bool blocks(const AppOperationScope& other) const;

    /// Same kind and, for the per-draft kinds, the same id.
    friend bool operator==(const AppOperationScope& a, const AppOperationScope& b);
};

struct AppOperationStatus {
    /// `partlySucceeded`: some of the work done and the rest not (drafts
    /// saved beside rows that failed); neither done nor failed, it needs the
    /// seller for what is left.
    enum class Kind { running, cancelRequested, succeeded, failed, canceled, partlySucceeded };

    Kind kind = Kind::running;
    /// Why the operation failed (`failed`), or what was left undone (`partlySucceeded`).
    std::string message;

    static AppOperationStatus running() { return {Kind::running, {}}; }
    static AppOperationStatus cancelRequested() { return {Kind::cancelRequested, {}}; }
    static AppOperationStatus succeeded() { return {Kind::succeeded, {}}; }
    static AppOperationStatus failed(std::string message) { return {Kind::failed, std::move(message)}; }
    static AppOperationStatus canceled() { return {Kind::canceled, {}}; }
    static AppOperationStatus partlySucceeded(std::string message)
    {
        return {Kind::partlySucceeded, std::move(message)};
    }

    /// Running, or running with a stop asked for: such a lock still blocks.
    bool isActive() const { return kind == Kind::running || kind == Kind::cancelRequested; }
    bool needsAttention() const { return kind == Kind::failed || kind == Kind::partlySucceeded; }

    /// Same kind and, for `failed` and `partlySucceeded`, the same message.
    friend bool operator==(const AppOperationStatus& a, const AppOperationStatus& b);
};

/// One long operation. Only AppOperationLockCoordinator changes the store's list.
struct AppOperationLock {
    Uuid id{};
    AppOperationKind kind = AppOperationKind::identificationRun;
    AppOperationScope scope{};
    std::string title;
    std::string detail;
    /// While active, keeps work in the scopes that `scope` blocks from starting.
    bool isBlocking = false;
    bool isCancelable = false;
    Date startedAt{};
    /// When the lock was last begun, updated or finished.
    Date updatedAt{};
    AppOperationStatus status{};
    std::optional<std::string> progressLabel;
    /// The draft, row or other entity the operation works on.
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;

    bool isActive() const { return status.isActive(); }
    bool needsAttention() const { return status.needsAttention(); }

    friend bool operator==(const AppOperationLock&, const AppOperationLock&) = default;
};

} // namespace quendral
