#pragma once
// Secrets by key: the store interface every secret goes through, the single
// record that keeps all of them as one entry of another store, and an
// in-memory store.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

/// Text that cannot be turned into UTF-8 data or back, or a backing store that
/// returned something other than data.
class SecureValueStoreError : public std::runtime_error {
public:
    enum class Kind { unexpectedDataEncoding };
    explicit SecureValueStoreError(Kind kind = Kind::unexpectedDataEncoding)
        : std::runtime_error("Failed to encode secure data."), kind_(kind)
    {
    }
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

namespace QuendralMornexSecureStoreConfiguration {
/// The service name of the one secret item.
inline constexpr std::string_view unifiedService = "com.zelmoth.quendralmornex.secure";
/// The key of the record in its backing store (the item's account).
inline constexpr std::string_view unifiedRecordKey = "quendralmornex.secure-state.v1";
} // namespace QuendralMornexSecureStoreConfiguration

/// The secure coders: pretty-printed, sorted keys. Records write their dates as
/// ISO 8601 and their data as Base64 through their own to_json.
std::string quendralMornexSecureEncode(const nlohmann::json& value);
/// Throws JsonReadError when the text is not JSON.
nlohmann::json quendralMornexSecureDecode(const std::vector<std::uint8_t>& data);

class SecureValueStore {
public:
    using Data = std::vector<std::uint8_t>;
    virtual ~SecureValueStore() = default;

    /// The stored data, or nothing when the key was never set.
    virtual std::optional<Data> data(const std::string& key) = 0;
    /// Stores the data under the key, replacing any earlier value.
    virtual void set(const Data& value, const std::string& key) = 0;
    /// Removes the key's value; an absent key is no error.
    virtual void removeValue(const std::string& key) = 0;
    /// Every key that holds a value, in ascending order; none when this kind
    /// of store cannot list its keys.
    virtual std::optional<std::vector<std::string>> keys() { return std::nullopt; }

    /// The stored data as UTF-8 text. Throws SecureValueStoreError when it is not UTF-8.
    std::optional<std::string> string(const std::string& key);
    /// Stores the text's UTF-8 bytes. Throws SecureValueStoreError when the text is not UTF-8.
    void setString(std::string_view value, const std::string& key);

    /// Reads the stored JSON document into `out`; false when the key was never set.
    /// (An output parameter keeps this header free of the full JSON library.)
    bool codableJson(const std::string& key, nlohmann::json& out);
    /// Stores the document in the secure encoder's form.
    void setCodableJson(const nlohmann::json& value, const std::string& key);

    /// The stored value decoded as T, or nothing when the key was never set; a
    /// decoding failure is thrown. Callers include Json.h.
    template <class T, class J = nlohmann::json>
    std::optional<T> codableValue(const std::string& key)
    {
        J json;
        if (!codableJson(key, json)) return std::nullopt;
        return json.template get<T>();
    }
    /// Encodes and stores; an encoding error is thrown and nothing is stored.
    template <class T, class J = nlohmann::json>
    void setCodableValue(const T& value, const std::string& key)
    {
        J json = value;
        setCodableJson(json, key);
    }
};

/// Keeps every value as one record {"valuesByKey": {key: base64}} stored under
/// `recordKey` in the backing store. The record is read once per process and
/// served from memory afterwards. All single-record stores of the process
/// share one lock, so they are safe to call from any thread; one must never
/// serve as the backing store of another.
class SingleRecordSecureValueStore : public SecureValueStore {
public:
    SingleRecordSecureValueStore(std::shared_ptr<SecureValueStore> backingStore, std::string recordKey);

    std::optional<Data> data(const std::string& key) override;
    /// A failed write is thrown and leaves the record in memory as the backing
    /// store still holds it.
    void set(const Data& value, const std::string& key) override;
    void removeValue(const std::string& key) override;
    /// The keys of the record, read from the backing store on first use.
    std::optional<std::vector<std::string>> keys() override;

private:
    using Values = std::map<std::string, Data>;
    /// The record, read from the backing store on first use. Throws (and stays
    /// unloaded) when it cannot be read or decoded. Call with the lock held.
    const Values& loadRecord();
    /// Writes the whole record, or removes the entry when it is empty; only a
    /// successful write replaces the record in memory. Call with the lock held.
    void saveRecord(Values values);

    static std::mutex& lock();

    std::shared_ptr<SecureValueStore> backingStore_;
    std::string recordKey_;
    std::optional<Values> cachedRecord_;
    bool hasLoadedRecord_ = false;
};

/// Values in memory only, gone with the object. Used from one thread at a time.
class VolatileSecureValueStore : public SecureValueStore {
public:
    std::optional<Data> data(const std::string& key) override;
    void set(const Data& value, const std::string& key) override;
    void removeValue(const std::string& key) override;
    std::optional<std::vector<std::string>> keys() override;

private:
    std::map<std::string, Data> valuesByKey_;
};

} // namespace quendral
