#include "QuendralMornex/Platform/SecureStorage.h"

#include <glib-unix.h>
#include <libsecret/secret.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace quendral {

namespace {

// Matched by attributes only, so the items of any earlier schema name are found.
const SecretSchema* itemSchema()
{
    static const SecretSchema schema = {
        "org.freedesktop.Secret.Generic",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

std::string describe(int status, const std::string& operation, const std::optional<std::string>& message)
{
    if (message && !message->empty()) return "Keychain " + operation + " failed: " + *message;
    return "Keychain " + operation + " failed with status " + std::to_string(status) + ".";
}

[[noreturn]] void failWith(GError* error, const char* operation)
{
    const int status = error->code;
    std::optional<std::string> message;
    if (error->message) message = std::string(error->message);
    g_error_free(error);
    throw KeychainSecureValueStoreError(status, operation, std::move(message));
}

/// The descriptor whose readiness ends every wait; -1: none.
std::atomic<int> waitsEndWhenReadable{-1};

/// A call's wait: its own main context and the cancellable its call was given.
struct Waiting {
    GMainContext* context = g_main_context_new();
    GCancellable* cancellable = g_cancellable_new();
    GAsyncResult* result = nullptr;
};

gboolean cancelWaiting(gpointer cancellable)
{
    g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
    return G_SOURCE_REMOVE;
}

/// The waits under way on every thread, for endKeychainWaits to end; once it
/// has run, every later call ends as it starts.
struct Waits {
    std::mutex mutex;
    bool ended = false;
    std::vector<Waiting*> waiting;

    static Waits& shared()
    {
        static Waits waits;
        return waits;
    }
    void add(Waiting* wait)
    {
        const std::lock_guard guard(mutex);
        waiting.push_back(wait);
        if (ended) end(wait);
    }
    void remove(Waiting* wait)
    {
        const std::lock_guard guard(mutex);
        std::erase(waiting, wait);
    }
    void endAll()
    {
        const std::lock_guard guard(mutex);
        ended = true;
        for (Waiting* wait : waiting) end(wait);
    }

private:
    /// The cancel runs on the waiting thread, in its call's context, as a
    /// cancel by the descriptor does: libsecret's answer to it (dismissing
    /// the prompt) then runs where the call runs.
    static void end(Waiting* wait)
    {
        GSource* source = g_idle_source_new();
        g_source_set_callback(source, &cancelWaiting, g_object_ref(wait->cancellable), g_object_unref);
        g_source_attach(source, wait->context);
        g_source_unref(source);
    }
};

/// One Secret Service call, started by `start` with a cancellable and its
/// callback, waited for in a main context of its own (the caller's thread's
/// default for the while, so that the call's answers come to it) and ended
/// early once the descriptor of `endKeychainWaitsWhenReadable` has something
/// to read. The keyring's own prompt (to unlock it) is part of the call, so a
/// quit asked for then is not held behind the seller's answer; nor behind
/// the prompt's own going, which the cancelled call would wait for: the call
/// is left unanswered, its few bytes kept for the process's last moments.
class KeychainCall {
public:
    template <typename Start>
    explicit KeychainCall(Start&& start) : waiting_(new Waiting)
    {
        g_main_context_push_thread_default(waiting_->context);
        Waits::shared().add(waiting_);
        GSource* ending = nullptr;
        if (const int fd = waitsEndWhenReadable.load(); fd >= 0) {
            ending = g_unix_fd_source_new(fd, G_IO_IN);
            // GLib calls a descriptor source's callback with the descriptor and its condition first.
            g_source_set_callback(ending, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&cancel)),
                                  waiting_->cancellable, nullptr);
            g_source_attach(ending, waiting_->context);
        }
        start(waiting_->cancellable, &KeychainCall::finished, waiting_);
        while (!waiting_->result && !g_cancellable_is_cancelled(waiting_->cancellable))
            g_main_context_iteration(waiting_->context, TRUE);
        Waits::shared().remove(waiting_);
        if (ending) {
            g_source_destroy(ending);
            g_source_unref(ending);
        }
        g_main_context_pop_thread_default(waiting_->context);
    }
    ~KeychainCall()
    {
        // Unanswered, the call may still answer into its context: both stay.
        if (!waiting_->result) return;
        g_object_unref(waiting_->result);
        g_object_unref(waiting_->cancellable);
        g_main_context_unref(waiting_->context);
        delete waiting_;
    }
    KeychainCall(const KeychainCall&) = delete;
    KeychainCall& operator=(const KeychainCall&) = delete;

    /// The call's answer; null when a quit ended the wait first.
    GAsyncResult* result() const { return waiting_->result; }

private:
    static gboolean cancel(int, GIOCondition, gpointer cancellable)
    {
        g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
        return G_SOURCE_REMOVE;
    }
    static void finished(GObject*, GAsyncResult* result, gpointer waiting)
    {
        static_cast<Waiting*>(waiting)->result = G_ASYNC_RESULT(g_object_ref(result));
    }

    Waiting* waiting_;
};

/// What a call a quit ended fails with.
[[noreturn]] void failAsEnded(const char* operation)
{
    throw KeychainSecureValueStoreError(G_IO_ERROR_CANCELLED, operation, std::string("Operation was cancelled"));
}

/// What a read fails with when its item is there but the keyring stayed locked.
[[noreturn]] void failAsLocked()
{
    throw KeychainSecureValueStoreError(SECRET_ERROR_IS_LOCKED, "read", std::string("The keyring stayed locked"));
}

} // namespace

void endKeychainWaitsWhenReadable(int fileDescriptor) { waitsEndWhenReadable.store(fileDescriptor); }

void endKeychainWaits() { Waits::shared().endAll(); }

KeychainSecureValueStoreError::KeychainSecureValueStoreError(int status, std::string operation,
                                                             std::optional<std::string> platformMessage)
    : std::runtime_error(describe(status, operation, platformMessage)),
      status_(status),
      operation_(std::move(operation))
{
}

KeychainSecureValueStore::KeychainSecureValueStore(std::string service) : service_(std::move(service)) {}

bool KeychainSecureValueStore::hasItem(const std::string& key) const
{
    // A search that unlocks nothing, so it asks for no password.
    const KeychainCall call([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer self) {
        secret_password_search(itemSchema(), SECRET_SEARCH_NONE, cancellable, done, self, "service", service_.c_str(),
                               "account", key.c_str(), nullptr);
    });
    if (!call.result()) failAsEnded("read");
    GError* error = nullptr;
    GList* found = secret_password_search_finish(call.result(), &error);
    if (error) failWith(error, "read");
    const bool there = found != nullptr;
    g_list_free_full(found, g_object_unref);
    return there;
}

std::optional<SecureValueStore::Data> KeychainSecureValueStore::data(const std::string& key)
{
    const KeychainCall call([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer self) {
        secret_password_lookup(itemSchema(), cancellable, done, self, "service", service_.c_str(), "account",
                               key.c_str(), nullptr);
    });
    if (!call.result()) failAsEnded("read");
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_finish(call.result(), &error);
    if (error) failWith(error, "read");
    if (!value) {
        // A prompt to unlock that the seller dismissed answers as no item
        // would: told apart, so that nothing is ever written over the item.
        if (hasItem(key)) failAsLocked();
        return std::nullopt;
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    if (!bytes && length > 0) {
        secret_value_unref(value);
        throw SecureValueStoreError();
    }
    Data result(reinterpret_cast<const std::uint8_t*>(bytes), reinterpret_cast<const std::uint8_t*>(bytes) + length);
    secret_value_unref(value);
    return result;
}

void KeychainSecureValueStore::set(const Data& value, const std::string& key)
{
    SecretValue* secret = secret_value_new(reinterpret_cast<const gchar*>(value.data()),
                                           static_cast<gssize>(value.size()), "application/octet-stream");
    // Storing replaces the secret of an item with the same attributes.
    const KeychainCall call([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer self) {
        secret_password_store_binary(itemSchema(), SECRET_COLLECTION_DEFAULT, "Quendral Mornex", secret, cancellable,
                                     done, self, "service", service_.c_str(), "account", key.c_str(), nullptr);
    });
    secret_value_unref(secret);
    if (!call.result()) failAsEnded("write");
    GError* error = nullptr;
    secret_password_store_finish(call.result(), &error);
    if (error) failWith(error, "write");
}

void KeychainSecureValueStore::removeValue(const std::string& key)
{
    const KeychainCall call([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer self) {
        secret_password_clear(itemSchema(), cancellable, done, self, "service", service_.c_str(), "account",
                              key.c_str(), nullptr);
    });
    if (!call.result()) failAsEnded("delete");
    GError* error = nullptr;
    secret_password_clear_finish(call.result(), &error);
    if (error) failWith(error, "delete");
}

namespace DefaultQuendralMornexSecureStoreHolder {

std::shared_ptr<SecureValueStore> shared()
{
    static const std::shared_ptr<SecureValueStore> store = std::make_shared<SingleRecordSecureValueStore>(
        std::make_shared<KeychainSecureValueStore>(std::string(QuendralMornexSecureStoreConfiguration::unifiedService)),
        std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    return store;
}

} // namespace DefaultQuendralMornexSecureStoreHolder

} // namespace quendral
