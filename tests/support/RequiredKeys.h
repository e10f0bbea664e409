#pragma once
// The check every record's tests make: each required key, removed in turn,
// fails the read. Use it inside EXPECT_TRUE, so a failure points at the test
// and names the keys whose absence went unnoticed:
//
//   EXPECT_TRUE(test::failsWithoutEachKey<ImageRow>(json, {"id", "images", "createdAt"}));
//   EXPECT_TRUE(test::failsWithoutAnyKey<EbayListingProjection>(json));
//   EXPECT_TRUE((test::failsWithoutOrWithNullEachKey<RowRunResult, std::exception>(json, {"rowID"})));

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "QuendralFoundation/Json.h"

namespace quendral::test {

/// Where a key is missing: taken out of the object, or also present as null.
enum class MissingKeyForm { removed, removedOrNull };

/// The general form: `read` must throw `Error` for `complete` without each of
/// `keys` in turn.
template <class Error>
::testing::AssertionResult readFailsWithoutEachKey(const Json& complete, const std::vector<std::string>& keys,
                                                   const std::function<void(const Json&)>& read,
                                                   MissingKeyForm form = MissingKeyForm::removed)
{
    const auto errorText = [] {
        try {
            throw;
        } catch (const std::exception& error) {
            return std::string(error.what());
        } catch (...) {
            return std::string("not a std::exception");
        }
    };
    std::vector<std::string> unnoticed;
    const auto check = [&](const Json& incomplete, const std::string& description) {
        try {
            read(incomplete);
            unnoticed.push_back(description + " was read");
        } catch (const Error&) {
        } catch (...) {
            unnoticed.push_back(description + " failed with another error: " + errorText());
        }
    };
    if (!complete.is_object()) return ::testing::AssertionFailure() << "the complete record is not a JSON object";
    if (keys.empty()) return ::testing::AssertionFailure() << "no keys to take out";
    // Without this, a record that never reads would pass every check.
    try {
        read(complete);
    } catch (...) {
        return ::testing::AssertionFailure() << "the complete record does not read: " << errorText();
    }
    for (const std::string& key : keys) {
        if (!complete.contains(key)) {
            unnoticed.push_back("\"" + key + "\" is not in the complete record");
            continue;
        }
        Json incomplete = complete;
        incomplete.erase(key);
        check(incomplete, "without \"" + key + "\"");
        if (form == MissingKeyForm::removedOrNull) {
            incomplete[key] = nullptr;
            check(incomplete, "with \"" + key + "\" null");
        }
    }
    if (unnoticed.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the record";
    for (const std::string& line : unnoticed) failure << "\n  " << line;
    return failure;
}

/// `json.get<Record>()` throws `Error` without each of `keys`.
template <class Record, class Error = JsonReadError>
::testing::AssertionResult failsWithoutEachKey(const Json& complete, std::initializer_list<std::string_view> keys)
{
    return readFailsWithoutEachKey<Error>(complete, {keys.begin(), keys.end()},
                                          [](const Json& json) { (void)json.get<Record>(); });
}

/// `json.get<Record>()` throws `Error` without each of `keys` and with each of them null.
template <class Record, class Error = JsonReadError>
::testing::AssertionResult failsWithoutOrWithNullEachKey(const Json& complete,
                                                         std::initializer_list<std::string_view> keys)
{
    return readFailsWithoutEachKey<Error>(
        complete, {keys.begin(), keys.end()}, [](const Json& json) { (void)json.get<Record>(); },
        MissingKeyForm::removedOrNull);
}

/// `json.get<Record>()` throws `Error` without any one key of `complete`.
template <class Record, class Error = JsonReadError>
::testing::AssertionResult failsWithoutAnyKey(const Json& complete)
{
    std::vector<std::string> keys;
    for (const auto& item : complete.items()) keys.push_back(item.key());
    return readFailsWithoutEachKey<Error>(complete, keys, [](const Json& json) { (void)json.get<Record>(); });
}

} // namespace quendral::test
