#include "QuendralCore/SecureStorageCore.h"

#include <utility>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::string quendralMornexSecureEncode(const nlohmann::json& value) { return prettySorted(value); }

nlohmann::json quendralMornexSecureDecode(const std::vector<std::uint8_t>& data)
{
    return parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::string> SecureValueStore::string(const std::string& key)
{
    auto stored = data(key);
    if (!stored) return std::nullopt;
    std::string text(stored->begin(), stored->end());
    if (!text::isValidUtf8(text)) throw SecureValueStoreError();
    return text;
}

void SecureValueStore::setString(std::string_view value, const std::string& key)
{
    if (!text::isValidUtf8(value)) throw SecureValueStoreError();
    set(Data(value.begin(), value.end()), key);
}

bool SecureValueStore::codableJson(const std::string& key, nlohmann::json& out)
{
    auto stored = data(key);
    if (!stored) return false;
    out = quendralMornexSecureDecode(*stored);
    return true;
}

void SecureValueStore::setCodableJson(const nlohmann::json& value, const std::string& key)
{
    const std::string text = quendralMornexSecureEncode(value);
    set(Data(text.begin(), text.end()), key);
}

// ---------------------------------------------------------------------------

SingleRecordSecureValueStore::SingleRecordSecureValueStore(std::shared_ptr<SecureValueStore> backingStore,
                                                           std::string recordKey)
    : backingStore_(std::move(backingStore)), recordKey_(std::move(recordKey))
{
}

std::mutex& SingleRecordSecureValueStore::lock()
{
    static std::mutex processWideLock;
    return processWideLock;
}

namespace {

std::map<std::string, std::vector<std::uint8_t>> decodeRecord(const Json& json)
{
    JsonReader reader(json);
    const Json* values = reader.find("valuesByKey");
    if (!values) throw JsonReadError("missing key \"valuesByKey\"");
    if (!values->is_object()) throw JsonReadError("key \"valuesByKey\": expected an object");
    std::map<std::string, std::vector<std::uint8_t>> decoded;
    for (const auto& [key, value] : values->items()) {
        if (!value.is_string()) throw JsonReadError("key \"" + key + "\": expected Base64 text");
        auto bytes = crypto::base64Decode(value.get_ref<const std::string&>());
        if (!bytes) throw JsonReadError("key \"" + key + "\": not valid Base64");
        decoded.emplace(key, std::move(*bytes));
    }
    return decoded;
}

Json encodeRecord(const std::map<std::string, std::vector<std::uint8_t>>& values)
{
    Json encoded = Json::object();
    for (const auto& [key, value] : values) encoded[key] = crypto::base64Encode(value);
    return Json{{"valuesByKey", encoded}};
}

} // namespace

const SingleRecordSecureValueStore::Values& SingleRecordSecureValueStore::loadRecord()
{
    if (!hasLoadedRecord_) {
        nlohmann::json stored;
        cachedRecord_ = backingStore_->codableJson(recordKey_, stored) ? decodeRecord(stored) : Values{};
        hasLoadedRecord_ = true;
    }
    return *cachedRecord_;
}

void SingleRecordSecureValueStore::saveRecord(Values values)
{
    if (values.empty()) {
        // An empty record leaves no entry behind.
        backingStore_->removeValue(recordKey_);
    } else {
        backingStore_->setCodableJson(encodeRecord(values), recordKey_);
    }
    cachedRecord_ = std::move(values);
    hasLoadedRecord_ = true;
}

std::optional<SecureValueStore::Data> SingleRecordSecureValueStore::data(const std::string& key)
{
    std::lock_guard guard(lock());
    const Values& record = loadRecord();
    const auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    return it->second;
}

void SingleRecordSecureValueStore::set(const Data& value, const std::string& key)
{
    std::lock_guard guard(lock());
    Values updated = loadRecord();
    updated[key] = value;
    saveRecord(std::move(updated));
}

void SingleRecordSecureValueStore::removeValue(const std::string& key)
{
    std::lock_guard guard(lock());
    Values updated = loadRecord();
    updated.erase(key);
    saveRecord(std::move(updated));
}

std::optional<std::vector<std::string>> SingleRecordSecureValueStore::keys()
{
    std::lock_guard guard(lock());
    std::vector<std::string> names;
    for (const auto& [key, value] : loadRecord()) names.push_back(key);
    return names;
}

// ---------------------------------------------------------------------------

std::optional<SecureValueStore::Data> VolatileSecureValueStore::data(const std::string& key)
{
    const auto it = valuesByKey_.find(key);
    if (it == valuesByKey_.end()) return std::nullopt;
    return it->second;
}

void VolatileSecureValueStore::set(const Data& value, const std::string& key) { valuesByKey_[key] = value; }

void VolatileSecureValueStore::removeValue(const std::string& key) { valuesByKey_.erase(key); }

std::optional<std::vector<std::string>> VolatileSecureValueStore::keys()
{
    std::vector<std::string> names;
    for (const auto& [key, value] : valuesByKey_) names.push_back(key);
    return names;
}

} // namespace quendral
