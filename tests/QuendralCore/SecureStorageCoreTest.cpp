#include "QuendralCore/SecureStorageCore.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using Data = SecureValueStore::Data;

Data bytes(std::string_view text) { return Data(text.begin(), text.end()); }

/// A backing store that records its calls and can be told to fail.
class ScriptedBackingStore : public VolatileSecureValueStore {
public:
    std::optional<Data> data(const std::string& key) override
    {
        ++reads;
        if (failReads) throw std::runtime_error("backing read failed");
        return VolatileSecureValueStore::data(key);
    }
    void set(const Data& value, const std::string& key) override
    {
        ++writes;
        if (failWrites) throw std::runtime_error("backing write failed");
        VolatileSecureValueStore::set(value, key);
    }
    void removeValue(const std::string& key) override
    {
        ++removals;
        if (failWrites) throw std::runtime_error("backing remove failed");
        VolatileSecureValueStore::removeValue(key);
    }
    /// The stored record's text, read without counting.
    std::optional<std::string> rawRecord()
    {
        auto stored = VolatileSecureValueStore::data(recordKey);
        if (!stored) return std::nullopt;
        return std::string(stored->begin(), stored->end());
    }
    /// The stored record, parsed, read without counting.
    std::optional<Json> record()
    {
        auto text = rawRecord();
        if (!text) return std::nullopt;
        return parseJson(*text);
    }
    /// Puts record text in place without counting.
    void seed(std::string_view text) { VolatileSecureValueStore::set(Data(text.begin(), text.end()), recordKey); }

    static constexpr const char* recordKey = "quendralmornex.secure-state.v1";
    int reads = 0;
    int writes = 0;
    int removals = 0;
    bool failReads = false;
    bool failWrites = false;
};

struct SingleRecordStoreTest : ::testing::Test {
    std::shared_ptr<ScriptedBackingStore> backing = std::make_shared<ScriptedBackingStore>();
    SingleRecordSecureValueStore store{backing, ScriptedBackingStore::recordKey};
};

TEST_F(SingleRecordStoreTest, FreshInstallationReadsOnceAndWritesNothing)
{
    EXPECT_FALSE(store.data("profile.secrets.v1"));
    EXPECT_FALSE(store.data("other"));
    EXPECT_EQ(backing->reads, 1);
    EXPECT_EQ(backing->writes + backing->removals, 0);
}

TEST_F(SingleRecordStoreTest, KeepsAllValuesInOneSortedBase64Record)
{
    store.set(bytes("secret"), "b.key");
    EXPECT_EQ(*backing->record(), Json::parse(R"({"valuesByKey": {"b.key": "c2VjcmV0"}})"));
    store.set(bytes(""), "A.key");
    store.set(bytes("x"), "a.key");

    const std::string stored = *backing->rawRecord();
    EXPECT_EQ(stored, "{\n  \"valuesByKey\": {\n    \"A.key\": \"\",\n    \"a.key\": \"eA==\",\n"
                      "    \"b.key\": \"c2VjcmV0\"\n  }\n}");

    // Keys differing in case are different; zero-length data is data, not none.
    EXPECT_EQ(store.data("a.key"), bytes("x"));
    EXPECT_EQ(store.data("A.key"), Data{});
    EXPECT_EQ(backing->reads, 1);

    // A fresh store over the same backing entry reads the same values back.
    SingleRecordSecureValueStore reopened(backing, ScriptedBackingStore::recordKey);
    EXPECT_EQ(reopened.data("b.key"), bytes("secret"));
    EXPECT_EQ(reopened.data("A.key"), Data{});
}

TEST_F(SingleRecordStoreTest, RemovingTheLastKeyRemovesTheEntry)
{
    store.set(bytes("1"), "one");
    store.set(bytes("2"), "two");
    store.removeValue("one");
    EXPECT_EQ(*backing->record(), Json::parse(R"({"valuesByKey": {"two": "Mg=="}})"));

    // Removing an absent key rewrites the unchanged record.
    const int writesBefore = backing->writes;
    store.removeValue("absent");
    EXPECT_EQ(backing->writes, writesBefore + 1);

    store.removeValue("two");
    EXPECT_FALSE(backing->record());
    EXPECT_FALSE(store.data("two"));
    // With an empty record, removing again removes the (missing) entry again: no error.
    const int removalsBefore = backing->removals;
    EXPECT_NO_THROW(store.removeValue("two"));
    EXPECT_EQ(backing->removals, removalsBefore + 1);
}

TEST_F(SingleRecordStoreTest, ListsTheKeysOfTheRecordAsStored)
{
    backing->seed(R"({"valuesByKey": {"ebay-oauth-session.production.pending": "", "profile.secrets.v1": "eA=="}})");
    SingleRecordSecureValueStore reopened(backing, ScriptedBackingStore::recordKey);
    EXPECT_EQ(reopened.keys(),
              (std::vector<std::string>{"ebay-oauth-session.production.pending", "profile.secrets.v1"}));
    reopened.removeValue("profile.secrets.v1");
    EXPECT_EQ(reopened.keys(), (std::vector<std::string>{"ebay-oauth-session.production.pending"}));

    // An unreadable record is an error here too, never an empty list.
    backing->seed("not json");
    SingleRecordSecureValueStore broken(backing, ScriptedBackingStore::recordKey);
    EXPECT_ANY_THROW(broken.keys());
}

TEST_F(SingleRecordStoreTest, UnreadableRecordFailsEveryOperationAndStaysUntouched)
{
    for (const char* broken : {"{}", "not json", R"({"valuesByKey": {"k": "***"}})", R"({"valuesByKey": []})"}) {
        backing->seed(broken);
        SingleRecordSecureValueStore fresh(backing, ScriptedBackingStore::recordKey);
        EXPECT_ANY_THROW(fresh.data("k")) << broken;
        EXPECT_ANY_THROW(fresh.set(bytes("v"), "k")) << broken;
        EXPECT_ANY_THROW(fresh.removeValue("k")) << broken;
        EXPECT_EQ(backing->rawRecord(), broken);
    }
    EXPECT_EQ(backing->writes + backing->removals, 0);
}

TEST_F(SingleRecordStoreTest, ReadFailureLeavesTheStoreUnloaded)
{
    backing->failReads = true;
    EXPECT_THROW(store.data("k"), std::runtime_error);
    EXPECT_THROW(store.set(bytes("v"), "k"), std::runtime_error);
    backing->failReads = false;
    EXPECT_FALSE(store.data("k"));
    EXPECT_EQ(backing->reads, 3);
}

TEST_F(SingleRecordStoreTest, FailedWriteKeepsWhatTheBackingStoreHolds)
{
    store.set(bytes("old"), "token");
    backing->failWrites = true;
    EXPECT_THROW(store.set(bytes("new"), "token"), std::runtime_error);
    EXPECT_THROW(store.set(bytes("extra"), "other"), std::runtime_error);
    EXPECT_THROW(store.removeValue("token"), std::runtime_error);
    EXPECT_EQ(store.data("token"), bytes("old"));
    EXPECT_FALSE(store.data("other"));

    backing->failWrites = false;
    store.set(bytes("extra"), "other");
    EXPECT_EQ(*backing->record(), Json::parse(R"({"valuesByKey": {"other": "ZXh0cmE=", "token": "b2xk"}})"));
}

TEST_F(SingleRecordStoreTest, StoresOverOneBackingEntryKeepTheirOwnRecord)
{
    SingleRecordSecureValueStore second(backing, ScriptedBackingStore::recordKey);
    EXPECT_FALSE(second.data("k"));
    store.set(bytes("v"), "k");
    EXPECT_FALSE(second.data("k"));
}

TEST_F(SingleRecordStoreTest, ConcurrentWritersLoseNoKey)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) store.set(bytes("v"), "key-" + std::to_string(t) + "-" + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ((*backing->record())["valuesByKey"].size(), 100u);
}

struct SecretRecord {
    std::string token;
    Date expiresAt;
    friend bool operator==(const SecretRecord&, const SecretRecord&) = default;
};
void to_json(Json& json, const SecretRecord& value)
{
    json = JsonWriter().set("token", value.token).setDate("expiresAt", value.expiresAt).take();
}
void from_json(const Json& json, SecretRecord& value)
{
    JsonReader reader(json);
    value.token = reader.required<std::string>("token");
    value.expiresAt = reader.requiredDate("expiresAt");
}

TEST(SecureValueStore, TextAndCodableConvenience)
{
    VolatileSecureValueStore store;
    EXPECT_FALSE(store.string("t"));
    store.setString("héllo", "t");
    EXPECT_EQ(store.string("t"), "héllo");
    EXPECT_THROW(store.setString("\xff\xfe", "bad"), SecureValueStoreError);
    store.set(Data{0xc3, 0x28}, "bad");
    try {
        (void)store.string("bad");
        FAIL() << "expected an encoding error";
    } catch (const SecureValueStoreError& error) {
        EXPECT_STREQ(error.what(), "Failed to encode secure data.");
    }

    EXPECT_FALSE(store.codableValue<SecretRecord>("record"));
    const SecretRecord record{"abc", date::fromUnixSeconds(1'800'000'000)};
    store.setCodableValue(record, "record");
    EXPECT_EQ(store.string("record"), "{\n  \"expiresAt\": \"2027-01-15T08:00:00Z\",\n  \"token\": \"abc\"\n}");
    EXPECT_EQ(store.codableValue<SecretRecord>("record"), record);
    store.setString(R"({"token": 5})", "record");
    EXPECT_THROW(store.codableValue<SecretRecord>("record"), JsonReadError);
}

} // namespace
} // namespace quendral
