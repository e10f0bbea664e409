/*
 * Checks the run-session domain's value types through three kinds of assertion: exact texts and
 * table rows, JSON reading and writing, and matching rules. Two small helpers replay how the
 * tables are meant to be used: one takes the first category row that matches, the other walks the
 * parent table to list a context's ancestors root first. The tables depend on each other, since a
 * context named by a category row must also have a parent row, and the last test ties both to the
 * Markdown files on disk. The tests share no mutable state, so they can run in any order. That
 * last test also needs an environment variable and skips itself without it.
 */
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

// ---------------------------------------------------------------------------
// Presets

TEST(RunPresetID, RawValuesMatchExactly)
{
    // These raw values are what JSON stores, so changing one makes records that were already
    // written unreadable. The lookup compares the whole text exactly: different case, a leading or
    // trailing space, or the enumerator's own spelling yields no value rather than a near match.
    EXPECT_EQ(rawValue(RunPresetID::generalItemIdentification), "general-item-identification");
    EXPECT_EQ(id(RunPresetID::fastItemIdentification), "fast-item-identification");
    EXPECT_EQ(runPresetIDFromRawValue("fast-item-identification"), RunPresetID::fastItemIdentification);
    for (const char* text : {"Fast-Item-Identification", " fast-item-identification", "fast-item-identification ", "",
                             "fastItemIdentification"}) {
        EXPECT_FALSE(runPresetIDFromRawValue(text)) << text;
    }
    EXPECT_EQ(allRunPresetIDs[0], RunPresetID::generalItemIdentification);
    // The lookup function reports an unknown text with an empty result, while reading the same
    // kind of text through Json throws. Callers that parse records therefore need no separate
    // check for an unknown preset.
    EXPECT_THROW(Json("draft-builder").get<RunPresetID>(), std::exception);
}

TEST(RunPresetDefinition, BuiltInDefinitions)
{
    const auto& all = RunPresetDefinition::all();
    // ASSERT stops the test here if the size differs, so the indexing below never reads past the
    // end. The order is part of the contract too, with the general preset first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, RunPresetID::generalItemIdentification);
    EXPECT_EQ(all[1].id, RunPresetID::fastItemIdentification);

    // The definition is reachable by id and through a named accessor, and both must give equal
    // values. The texts below are stored fields, unlike the computed ones covered by the next
    // test.
    const auto& draft = runPresetDefinition(RunPresetID::generalItemIdentification);
    EXPECT_EQ(draft, RunPresetDefinition::generalItemIdentification());
    EXPECT_EQ(draft.title, "Draft Builder");
    EXPECT_EQ(draft.workflowName, "Draft Builder");
    EXPECT_EQ(draft.systemImage, "play.circle.fill");
    EXPECT_EQ(draft.description, "Import photos, build groups, create drafts, and prepare listings.");
    EXPECT_EQ(draft.setupTitle, "Draft Builder Setup");
    EXPECT_EQ(draft.setupDescription,
              "Choose instructions, grouping behavior, and category-backed defaults for this Draft Builder setup.");
    EXPECT_EQ(draft.runContextID, "general-item-identification");
    EXPECT_EQ(draft.fixedCategoryID, "");
    EXPECT_EQ(draft.fixedCategoryPath, "");
    EXPECT_EQ(draft.browseSearchConfiguration, EbayBrowseSearchConfiguration::standard());

    const auto& fast = runPresetDefinition(RunPresetID::fastItemIdentification);
    EXPECT_EQ(fast, RunPresetDefinition::fastItemIdentification());
    EXPECT_EQ(fast.title, "Fast ID");
    EXPECT_EQ(fast.workflowName, "Fast ID");
    EXPECT_EQ(fast.systemImage, "bolt.circle.fill");
    EXPECT_EQ(fast.description, "Import photos, build groups, and get a fast rough appraisal before deciding "
                                "whether to draft the item.");
    EXPECT_EQ(fast.setupTitle, "Fast ID Setup");
    EXPECT_EQ(fast.setupDescription, "Choose instructions, AI provider, and grouping behavior for this Fast ID setup.");
    // Both presets start from the same run context. The Fast ID preset has no context id of its
    // own here, so code that needs to tell the presets apart must use the preset id, not
    // runContextID.
    EXPECT_EQ(fast.runContextID, "general-item-identification");
    EXPECT_EQ(fast.fixedCategoryID, "");
}

TEST(RunPresetDefinition, ComputedTextsFollowTheIdAlone)
{
    // A Fast ID definition that carries the Draft Builder's stored texts.
    RunPresetDefinition disguised = RunPresetDefinition::generalItemIdentification();
    // Swapping the id alone leaves title, description and the other stored fields from the
    // opposite preset. If a computed text were built from a stored field such as workflowName, the
    // disguised definition would show a Draft Builder phrase and the comparison with fastTexts
    // would fail.
    disguised.id = RunPresetID::fastItemIdentification;
    RunPresetDefinition draft = RunPresetDefinition::fastItemIdentification();
    draft.id = RunPresetID::generalItemIdentification;

    using Texts = std::vector<std::string_view>;
    // Collects the computed texts in a fixed order that both expected lists below must follow,
    // since the vectors are compared position by position. The vector holds views and owns no
    // characters, so the texts behind them must outlive the comparison. A new computed text has to
    // be added here and in both lists at the same position.
    const auto texts = [](const RunPresetDefinition& d) {
        return Texts{d.runActionTitle(),
                     d.runActionInProgressTitle(),
                     d.stopRunActionTitle(),
                     d.runOperationTitle(),
                     d.runPreparationSummary(),
                     d.runProgressLabelPrefix(),
                     d.runCompletionSummaryPrefix(),
                     d.runStoppedSummaryPrefix(),
                     d.runResultsFileLabel(),
                     d.missingAPIKeyActionDescription(),
                     d.runContextSetupDescription(),
                     d.resultsNavigationDetailText(),
                     d.emptyWorkflowDetailText(),
                     d.requiresRunContextSelectionMessage(),
                     d.invalidRunContextSummary(),
                     d.unreadableRunContextMessage()};
    };
    const Texts draftTexts{"Build Drafts",
                           "Building Drafts...",
                           "Stop Building Drafts",
                           "Draft Builder Run",
                           "Preparing draft build.",
                           "Building drafts",
                           "Draft building complete",
                           "Draft building stopped safely",
                           "Draft Builder Results CSV",
                           "building drafts",
                           "Draft Builder setup",
                           "Review listing-ready results.",
                           "Open setup, import photos, and build drafts.",
                           "Please select a valid Draft Builder setup.",
                           "Select a valid Draft Builder setup before starting.",
                           "Failed to read the Draft Builder setup file."};
    const Texts fastTexts{"Run Fast ID",
                          "Running Fast ID...",
                          "Stop Fast ID",
                          "Fast ID Run",
                          "Preparing Fast ID.",
                          "Running Fast ID",
                          "Fast ID complete",
                          "Fast ID stopped safely",
                          "Fast ID Results CSV",
                          "running Fast ID",
                          "Fast ID setup",
                          "Review Fast ID results.",
                          "Open setup, import photos, and run Fast ID.",
                          "Please select a valid Fast ID setup.",
                          "Select a valid Fast ID setup before starting.",
                          "Failed to read the Fast ID setup file."};
    // The first two comparisons fix the wording of the ordinary presets. The next two show that a
    // swapped id brings the complete set of texts with it, in both directions.
    EXPECT_EQ(texts(RunPresetDefinition::generalItemIdentification()), draftTexts);
    EXPECT_EQ(texts(RunPresetDefinition::fastItemIdentification()), fastTexts);
    EXPECT_EQ(texts(disguised), fastTexts);
    EXPECT_EQ(texts(draft), draftTexts);

    // Capabilities follow the id in the same way. Three of them separate the presets, namely eBay
    // services, category defaults and draft defaults, while run setup templates are supported by
    // both.
    EXPECT_EQ(disguised.workflowStyle(), RunPresetWorkflowStyle::fastID);
    EXPECT_FALSE(disguised.requiresEbayServices());
    EXPECT_FALSE(disguised.supportsCategoryDefaults());
    EXPECT_FALSE(disguised.supportsDraftDefaults());
    EXPECT_TRUE(disguised.supportsRunSetupTemplates());
    EXPECT_EQ(draft.workflowStyle(), RunPresetWorkflowStyle::draftBuilder);
    EXPECT_TRUE(draft.requiresEbayServices());
    EXPECT_TRUE(draft.supportsCategoryDefaults());
    EXPECT_TRUE(draft.supportsDraftDefaults());
    EXPECT_TRUE(draft.supportsRunSetupTemplates());
}

TEST(RunPresetDefinition, PreparationSummaryWithGroupCount)
{
    const auto& draft = RunPresetDefinition::generalItemIdentification();
    const auto& fast = RunPresetDefinition::fastItemIdentification();
    // With a count, the sentence gains "for N group(s)" before the full stop. Exactly 1 takes the
    // singular; 0, 12345 and -2 all take the plural. The number is printed as given, with no
    // thousands separator and no clamping of negatives, so a caller that wants to hide a bad count
    // must do so first.
    EXPECT_EQ(draft.runPreparationSummary(1), "Preparing draft build for 1 group.");
    EXPECT_EQ(draft.runPreparationSummary(0), "Preparing draft build for 0 groups.");
    EXPECT_EQ(fast.runPreparationSummary(12345), "Preparing Fast ID for 12345 groups.");
    EXPECT_EQ(fast.runPreparationSummary(-2), "Preparing Fast ID for -2 groups.");
}

TEST(RunPresetDefinition, JsonIsStrictAndRoundTrips)
{
    const auto& fast = RunPresetDefinition::fastItemIdentification();
    const Json json = fast;
    // Eleven keys means that all stored fields are written, including those whose text is empty.
    // The computed texts are not part of the record, so rewording one does not change stored JSON.
    EXPECT_EQ(json.size(), 11u);
    EXPECT_EQ(json.at("id"), "fast-item-identification");
    EXPECT_EQ(json.at("browseSearchConfiguration"), Json::parse(R"({"additionalFilters": []})"));
    EXPECT_EQ(json.get<RunPresetDefinition>(), fast);

    // The extra parentheses around the call are needed because the preprocessor splits macro
    // arguments at commas, and the comma between the two template arguments is not protected by
    // angle brackets.
    EXPECT_TRUE((test::failsWithoutOrWithNullEachKey<RunPresetDefinition, std::exception>(
        json, {"id", "title", "fixedCategoryPath", "browseSearchConfiguration"})));
    // Each bad value is put into a fresh copy of the valid record, so the exception can come from
    // that value alone. An unknown id text and a title of the wrong JSON type both reject the
    // record.
    Json wrong = json;
    wrong["id"] = "slow-item-identification";
    EXPECT_THROW(wrong.get<RunPresetDefinition>(), std::exception);
    wrong = json;
    wrong["title"] = 7;
    EXPECT_THROW(wrong.get<RunPresetDefinition>(), std::exception);
    // Strictness covers missing and wrong values, not surplus ones. An unknown key is ignored, so
    // a record with added keys still reads and compares equal to the original.
    Json extra = json;
    extra["somethingNew"] = true;
    EXPECT_EQ(extra.get<RunPresetDefinition>(), fast);
}

TEST(EbayBrowseSearchConfiguration, Json)
{
    // The two lists are written differently. An empty additionalFilters still appears as an empty
    // array, while an empty categoryIDs is left out. Reading is lenient to match: a missing or
    // null list becomes empty, and unknown keys are passed over, so even an empty object gives the
    // standard configuration.
    EXPECT_EQ(Json(EbayBrowseSearchConfiguration::standard()), Json::parse(R"({"additionalFilters": []})"));
    EXPECT_EQ(Json::object().get<EbayBrowseSearchConfiguration>(), EbayBrowseSearchConfiguration::standard());
    EXPECT_EQ(Json::parse(R"({"additionalFilters": null, "categoryIDs": null, "other": 1})")
                  .get<EbayBrowseSearchConfiguration>(),
              EbayBrowseSearchConfiguration::standard());

    // As soon as categoryIDs holds an entry the key is written, and it reads back to an equal
    // value.
    const EbayBrowseSearchConfiguration limited{.additionalFilters = {}, .categoryIDs = {"183454"}};
    const Json json = limited;
    EXPECT_EQ(json, Json::parse(R"({"additionalFilters": [], "categoryIDs": ["183454"]})"));
    EXPECT_EQ(json.get<EbayBrowseSearchConfiguration>(), limited);

    const EbayBrowseSearchConfiguration filtered{
        .additionalFilters = {"conditionIds:{3000}", "buyingOptions:{FIXED_PRICE}"}};
    EXPECT_EQ(Json(filtered).get<EbayBrowseSearchConfiguration>(), filtered);
    // Filters are an ordered list, so the same two entries the other way round make a different
    // configuration. Code that only wants to know whether the filters mean the same thing cannot
    // rely on this equality.
    const EbayBrowseSearchConfiguration reordered{
        .additionalFilters = {"buyingOptions:{FIXED_PRICE}", "conditionIds:{3000}"}};
    EXPECT_NE(filtered, reordered);

    // Leniency ends at the wrong type. A bare string is not taken as a one-element list, and a
    // number inside a list is not turned into text.
    EXPECT_THROW(Json::parse(R"({"categoryIDs": "183454"})").get<EbayBrowseSearchConfiguration>(), std::exception);
    EXPECT_THROW(Json::parse(R"({"additionalFilters": [1]})").get<EbayBrowseSearchConfiguration>(), std::exception);
}

// ---------------------------------------------------------------------------
// Options

TEST(RunOptions, PhotosPerRow)
{
    // There are thirteen options: custom at index 0, then the fixed counts one to twelve. The loop
    // below relies on this layout, as it uses the index as the expected photo count.
    ASSERT_EQ(allRunPhotosPerRowOptions.size(), 13u);
    EXPECT_EQ(allRunPhotosPerRowOptions.front(), RunPhotosPerRowOption::custom);
    EXPECT_EQ(allRunPhotosPerRowOptions.back(), RunPhotosPerRowOption::twelve);
    EXPECT_FALSE(fixedPhotoCount(RunPhotosPerRowOption::custom));
    EXPECT_EQ(displayName(RunPhotosPerRowOption::custom), "Custom");
    EXPECT_EQ(rawValue(RunPhotosPerRowOption::custom), "custom");
    // Starts at 1 because custom has no fixed count. For i = 7 the option must report the count 7
    // and use the text "7" as raw value, display name and id. An option inserted in the middle or
    // moved would break this link from that index onwards.
    for (std::size_t i = 1; i < allRunPhotosPerRowOptions.size(); ++i) {
        const auto option = allRunPhotosPerRowOptions[i];
        EXPECT_EQ(fixedPhotoCount(option), static_cast<int>(i));
        EXPECT_EQ(rawValue(option), std::to_string(i));
        EXPECT_EQ(displayName(option), std::to_string(i));
        EXPECT_EQ(id(option), rawValue(option));
    }
    EXPECT_EQ(fixedPhotoCount(RunPhotosPerRowOption::twelve), 12);
    EXPECT_EQ(displayName(RunPhotosPerRowOption::ten), "10");
    EXPECT_EQ(runPhotosPerRowOptionFromRawValue("7"), RunPhotosPerRowOption::seven);
    // Raw values are compared as text, not parsed as numbers. That is why " 7" and "07" are
    // refused although they would both convert to 7, and why the display name "Custom" does not
    // stand in for the raw value "custom".
    for (const char* text : {"13", "Custom", "0", " 7", "07"}) {
        EXPECT_FALSE(runPhotosPerRowOptionFromRawValue(text)) << text;
    }
}

TEST(RunOptions, DescriptionDetailAndFastIdentificationModes)
{
    ASSERT_EQ(allListingDescriptionDetailLevels.size(), 3u);
    EXPECT_EQ(allListingDescriptionDetailLevels[0], ListingDescriptionDetailLevel::concise);
    EXPECT_EQ(allListingDescriptionDetailLevels[2], ListingDescriptionDetailLevel::detailed);
    EXPECT_EQ(displayName(ListingDescriptionDetailLevel::concise), "Concise");
    EXPECT_EQ(displayName(ListingDescriptionDetailLevel::detailed), "Detailed");
    // The three escaped bytes are the UTF-8 form of an en dash. The literal has to be split before
    // the 3, because a hex escape takes in as many hex digits as follow it: written in one piece,
    // \x93 and the 3 would merge into \x933, which does not fit in a char.
    EXPECT_EQ(setupDescription(ListingDescriptionDetailLevel::concise), "What it is and its condition in 1\xE2\x80\x93"
                                                                        "3 sentences.");
    EXPECT_EQ(setupDescription(ListingDescriptionDetailLevel::standard),
              "What it is, its condition, and the important supported details.");
    EXPECT_EQ(setupDescription(ListingDescriptionDetailLevel::detailed),
              "What it is and its condition first, followed by all useful supported details.");
    // As with the presets, display names are not accepted as raw values. "Standard" is what the
    // user sees and is refused by the lookup, and the two lookups further down are equally
    // sensitive to case.
    EXPECT_FALSE(listingDescriptionDetailLevelFromRawValue("Standard"));

    ASSERT_EQ(allFastIdentificationModes.size(), 2u);
    EXPECT_EQ(allFastIdentificationModes[0], FastIdentificationMode::economy);
    EXPECT_EQ(id(FastIdentificationMode::economy), "economy");
    EXPECT_EQ(displayName(FastIdentificationMode::economy), "Economy");
    EXPECT_EQ(displayName(FastIdentificationMode::standard), "Standard");
    EXPECT_EQ(setupDescription(FastIdentificationMode::economy),
              "Uses a faster, lower-cost AI option for routine inventory.");
    EXPECT_EQ(setupDescription(FastIdentificationMode::standard),
              "Uses the provider's higher-capability option for uncommon or difficult items.");
    EXPECT_FALSE(fastIdentificationModeFromRawValue("ECONOMY"));

    EXPECT_EQ(fixedCountRowBuildPhaseFromRawValue("builtReview"), FixedCountRowBuildPhase::builtReview);
    EXPECT_EQ(rawValue(FixedCountRowBuildPhase::intake), "intake");
    EXPECT_FALSE(fixedCountRowBuildPhaseFromRawValue("builtreview"));
}

// ---------------------------------------------------------------------------
// RunSessionConfiguration

RunSessionConfiguration configuredRun()
{
    // Works on a copy, so the shared starting configuration that the accessor refers to stays
    // unchanged for the other tests. The fields set below, including both optional ones, are moved
    // away from their starting values. A field that was dropped while writing or reading would
    // then fall back to something different and break the round-trip equality.
    RunSessionConfiguration value = RunSessionConfiguration::generalItemIdentification();
    value.runContextID = "pokemon-cards";
    // The leading spaces and the final newline matter. If writing or reading trimmed this text,
    // the restored value would no longer equal the original.
    value.additionalInstructions = "  Mention the set symbol.\n";
    value.photosPerRowOption = RunPhotosPerRowOption::three;
    value.categorySuggestionsEnabled = false;
    value.fastIdentificationMode = FastIdentificationMode::economy;
    value.listingDescriptionDetailLevel = ListingDescriptionDetailLevel::detailed;
    value.llmProviderOverride = LLMProvider::anthropic;
    value.preferredCategoryID = "183454";
    value.preferredCategoryPath = "Toys & Hobbies \\ Collectible Card Games \\ CCG Individual Cards";
    // One key carries spaces on both sides, so field names have to pass through JSON untouched as
    // well. The accented value also checks that non-ASCII text survives the trip.
    value.knownFieldValuesByFieldName = {{"Game", "Pokémon TCG"}, {" Language ", "English"}};
    value.clearedKnownFieldNames = {"Card Condition"};
    value.defaultDraftFieldValuesByFieldName = {{"__ebay_best_offer_enabled", "true"}};
    value.clearedDraftDefaultFieldNames = {"Brand", "Manufacturer"};
    // Filling this optional makes the JSON contain a defaultLegacyShippingDetails object. In the
    // starting configurations it is empty and the key is absent.
    value.defaultLegacyShippingDetails = TradingShippingDetailsSnapshot{.shippingType = "Flat",
                                                                        .shipToLocations = {"US"},
                                                                        .excludeShipToLocations = {},
                                                                        .domesticServices = {},
                                                                        .internationalServices = {},
                                                                        .preservedNode = {}};
    value.browseSearchConfiguration = {.additionalFilters = {"conditionIds:{4000}"}, .categoryIDs = {"183454"}};
    return value;
}

TEST(RunSessionConfiguration, StartingConfigurations)
{
    // Apart from presetID, the one difference found between the two starting points is
    // categorySuggestionsEnabled: true for the general preset and false for Fast ID. The loop
    // below checks values that both have in common, including the same run context.
    const auto& draft = RunSessionConfiguration::generalItemIdentification();
    const auto& fast = RunSessionConfiguration::fastItemIdentification();
    EXPECT_EQ(draft.presetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(fast.presetID, RunPresetID::fastItemIdentification);
    EXPECT_TRUE(draft.categorySuggestionsEnabled);
    EXPECT_FALSE(fast.categorySuggestionsEnabled);
    for (const auto* c : {&draft, &fast}) {
        EXPECT_EQ(c->runContextID, "general-item-identification");
        EXPECT_EQ(c->additionalInstructions, "");
        EXPECT_EQ(c->photosPerRowOption, RunPhotosPerRowOption::custom);
        EXPECT_EQ(c->fastIdentificationMode, FastIdentificationMode::standard);
        EXPECT_EQ(c->listingDescriptionDetailLevel, ListingDescriptionDetailLevel::standard);
        EXPECT_FALSE(c->llmProviderOverride);
        EXPECT_EQ(c->preferredCategoryID, "");
        EXPECT_TRUE(c->knownFieldValuesByFieldName.empty());
        EXPECT_TRUE(c->clearedDraftDefaultFieldNames.empty());
        EXPECT_FALSE(c->defaultLegacyShippingDetails);
        EXPECT_EQ(c->browseSearchConfiguration, EbayBrowseSearchConfiguration::standard());
    }
}

TEST(RunSessionConfiguration, RoundTripsAndKeepsTextsAsGiven)
{
    const auto original = configuredRun();
    // Goes through actual text and not just through a Json value in memory, so the escaping of the
    // newline and the backslashes in the category path is exercised along with the field mapping.
    const auto restored = parseJson(prettySorted(Json(original))).get<RunSessionConfiguration>();
    EXPECT_EQ(restored, original);
    EXPECT_EQ(restored.additionalInstructions, "  Mention the set symbol.\n");
    EXPECT_EQ(restored.knownFieldValuesByFieldName.count(" Language "), 1u);

    const Json json = original;
    // Enumerations are stored by their raw text. The row option three becomes the string "3", not
    // the number 3, and a reader that expects a number here would fail.
    EXPECT_EQ(json.at("llmProviderOverride"), "anthropic");
    EXPECT_EQ(json.at("photosPerRowOption"), "3");
    EXPECT_EQ(json.at("clearedDraftDefaultFieldNames"), Json::parse(R"(["Brand", "Manufacturer"])"));
    EXPECT_TRUE(json.at("defaultLegacyShippingDetails").is_object());
}

TEST(RunSessionConfiguration, AbsentOverrideAndShippingAreLeftOut)
{
    const auto& draft = RunSessionConfiguration::generalItemIdentification();
    const Json json = draft;
    EXPECT_FALSE(json.contains("llmProviderOverride"));
    EXPECT_FALSE(json.contains("defaultLegacyShippingDetails"));
    // Fourteen keys remain once the two empty optionals are left out. Eleven of them are required
    // on reading and three have defaults. Empty maps and lists are still written, as {} and [],
    // because a record without them would be refused.
    EXPECT_EQ(json.size(), 14u);
    EXPECT_EQ(json.at("knownFieldValuesByFieldName"), Json::object());
    EXPECT_EQ(json.at("clearedKnownFieldNames"), Json::array());
    EXPECT_EQ(json.at("additionalInstructions"), "");
    EXPECT_EQ(json.get<RunSessionConfiguration>(), draft);
}

TEST(RunSessionConfiguration, TolerantKeysTakeTheirDefaults)
{
    for (const auto* starting :
         {&RunSessionConfiguration::generalItemIdentification(), &RunSessionConfiguration::fastItemIdentification()}) {
        // Removing the three keys must give back the same configuration for both presets. As
        // categorySuggestionsEnabled is true in one and false in the other, its default cannot be
        // a constant: it has to follow the preset stored in the record. The other two keys default
        // to standard in both cases.
        Json json = *starting;
        json.erase("categorySuggestionsEnabled");
        json.erase("fastIdentificationMode");
        json.erase("listingDescriptionDetailLevel");
        EXPECT_EQ(json.get<RunSessionConfiguration>(), *starting);

        // An explicit null has the same effect as a missing key, for the three defaulted settings
        // and for the two optionals alike. The required keys are different, and null is refused
        // there.
        json["categorySuggestionsEnabled"] = nullptr;
        json["fastIdentificationMode"] = nullptr;
        json["listingDescriptionDetailLevel"] = nullptr;
        json["llmProviderOverride"] = nullptr;
        json["defaultLegacyShippingDetails"] = nullptr;
        EXPECT_EQ(json.get<RunSessionConfiguration>(), *starting);
    }
}

TEST(RunSessionConfiguration, ProviderOverrideIsReadByName)
{
    // Provider names are read more loosely than the other enumerations. Surrounding whitespace is
    // trimmed and case is ignored, so "  OpenAI \n" and "GOOGLE" are both found. A name that is
    // not recognised, such as "qwen", leaves the override empty and the rest of the record still
    // loads.
    const std::vector<std::pair<Json, std::optional<LLMProvider>>> cases{
        {"  OpenAI \n", LLMProvider::openAI},
        {"GOOGLE", LLMProvider::google},
        {"moonshot", LLMProvider::moonshot},
        {"qwen", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        Json json = RunSessionConfiguration::fastItemIdentification();
        json["llmProviderOverride"] = stored;
        EXPECT_EQ(json.get<RunSessionConfiguration>().llmProviderOverride, expected) << stored.dump();
    }
    Json json = RunSessionConfiguration::fastItemIdentification();
    // The leniency applies to strings only. A number in this place is a malformed record, and the
    // read throws.
    json["llmProviderOverride"] = 3;
    EXPECT_THROW(json.get<RunSessionConfiguration>(), std::exception);
}

TEST(RunSessionConfiguration, RequiredKeysAndBadValuesFailTheWholeRecord)
{
    // Starts from the fully filled configuration, so the optional and defaulted keys are present
    // too and can be replaced by bad values below.
    const Json good = configuredRun();
    EXPECT_TRUE((test::failsWithoutOrWithNullEachKey<RunSessionConfiguration, std::exception>(
        good, {"presetID", "runContextID", "additionalInstructions", "photosPerRowOption", "preferredCategoryID",
               "preferredCategoryPath", "knownFieldValuesByFieldName", "clearedKnownFieldNames",
               "defaultDraftFieldValuesByFieldName", "clearedDraftDefaultFieldNames", "browseSearchConfiguration"})));

    // The three settings with defaults are forgiving about absence, not about content: "turbo",
    // "Detailed" and "yes" reject the record instead of falling back. The same holds for a map
    // value that is not text, an object where a list belongs, and shipping details given as a
    // string. A bad entry inside the nested search configuration also fails the outer record.
    const std::vector<std::pair<std::string, Json>> wrong{
        {"photosPerRowOption", "13"},
        {"photosPerRowOption", "Custom"},
        {"presetID", "general"},
        {"fastIdentificationMode", "turbo"},
        {"listingDescriptionDetailLevel", "Detailed"},
        {"categorySuggestionsEnabled", "yes"},
        {"knownFieldValuesByFieldName", Json::parse(R"({"Game": 1})")},
        {"clearedKnownFieldNames", Json::parse(R"({"Game": "x"})")},
        {"defaultLegacyShippingDetails", "Flat"},
        {"browseSearchConfiguration", Json::parse(R"({"categoryIDs": [7]})")},
    };
    for (const auto& [key, value] : wrong) {
        // A fresh copy for each pair keeps the faults apart. Without it the first bad value would
        // stay in the record, and the later cases would throw whatever they contained.
        Json json = good;
        json[key] = value;
        EXPECT_THROW(json.get<RunSessionConfiguration>(), std::exception) << key << " = " << value.dump();
    }

    // Older or unknown key names are ignored, never read.
    Json json = good;
    json.erase("preferredCategoryID");
    json["categoryID"] = "183454";
    EXPECT_THROW(json.get<RunSessionConfiguration>(), std::exception);
}

TEST(RunSessionConfiguration, NameSetsCompareByContent)
{
    auto a = RunSessionConfiguration::generalItemIdentification();
    auto b = a;
    // The same two names are inserted in opposite order. Cleared names act as a set, so neither
    // the insertion order nor the order of the stored array affects equality, in contrast to the
    // search filters, where order counts.
    a.clearedKnownFieldNames.insert("Brand");
    a.clearedKnownFieldNames.insert("Model");
    b.clearedKnownFieldNames.insert("Model");
    b.clearedKnownFieldNames.insert("Brand");
    EXPECT_EQ(a, b);
    // A set written in any order reads back the same.
    Json json = a;
    json["clearedKnownFieldNames"] = Json::parse(R"(["Model", "Brand"])");
    EXPECT_EQ(json.get<RunSessionConfiguration>(), a);
}

// ---------------------------------------------------------------------------
// Run contexts

RunContextDefinition context(std::string id, std::string displayName)
{
    // The id is copied into the first member and not moved, because the file path in the third
    // member still needs it. Braced initialisers are evaluated from left to right, so moving it
    // would leave the path to be built from a moved-from string. Example: id "a" gives the path
    // /data/contexts/a.md.
    return {id, std::move(displayName), Url::fromFilePath("/data/contexts/" + id + ".md")};
}

TEST(ResolvedRunContextComposition, LayerNamesAndIds)
{
    // Both layer functions read the layers list and keep its order. The selected context plays no
    // part, which shows below when the list is cut to "A" while "C" stays selected and the display
    // name becomes just "A".
    ResolvedRunContextComposition composition{
        .selectedContext = context("c", "C"),
        .layers = {context("a", "A"), context("b", "B"), context("c", "C")},
        .combinedMarkdown = "# C",
    };
    EXPECT_EQ(composition.layerDisplayName(), "A -> B -> C");
    EXPECT_EQ(composition.layerIDs(), (std::vector<std::string>{"a", "b", "c"}));

    composition.layers = {context("a", "A")};
    EXPECT_EQ(composition.layerDisplayName(), "A");

    // Names are joined with " -> " and nothing is escaped. A name that contains the separator
    // makes two layers look like three, so the display text must not be split to recover the
    // layers; layerIDs is the way to get them.
    composition.layers = {context("x", "Cards -> Pokemon"), context("y", "Holo")};
    EXPECT_EQ(composition.layerDisplayName(), "Cards -> Pokemon -> Holo");

    composition.layers = {};
    EXPECT_EQ(composition.layerDisplayName(), "");
    EXPECT_TRUE(composition.layerIDs().empty());
}

TEST(RunContextDefinition, JsonAndEquality)
{
    const auto general = context("general-item-identification", "General Item Identification");
    auto moved = general;
    // The file location takes part in equality. Two contexts with the same id and name but
    // different files are different, so an id comparison is needed where only the identity
    // matters.
    moved.fileURL = Url::fromFilePath("/elsewhere/general-item-identification.md");
    EXPECT_NE(general, moved);

    const Json json = general;
    EXPECT_EQ(json.at("fileURL"), general.fileURL.string());
    EXPECT_EQ(json.get<RunContextDefinition>(), general);
    Json missing = json;
    missing.erase("fileURL");
    EXPECT_THROW(missing.get<RunContextDefinition>(), std::exception);

    // Reading is strict at both levels: a context without its fileURL and a composition without
    // its layers are refused rather than filled in.
    const ResolvedRunContextComposition composition{general, {general}, "# General"};
    const Json compositionJson = composition;
    EXPECT_EQ(compositionJson.get<ResolvedRunContextComposition>(), composition);
    Json withoutLayers = compositionJson;
    withoutLayers.erase("layers");
    EXPECT_THROW(withoutLayers.get<ResolvedRunContextComposition>(), std::exception);
}

// ---------------------------------------------------------------------------
// Category pointers

/// The context the first matching row selects, as the run setup resolves it.
std::string selectedContext(std::string_view categoryID, std::string_view categoryPath)
{
    // The first match wins, so table order decides whenever a path fits several rows. Moving a
    // broad row above a narrow one changes the result. When no row matches, the general context is
    // the answer, so callers always receive an id.
    for (const auto& pointer : CategoryRunContextPointer::all()) {
        if (pointer.matches(categoryID, categoryPath)) return pointer.runContextID;
    }
    return "general-item-identification";
}

TEST(CategoryRunContextPointer, TableIsExactlyAsDefined)
{
    using Row = std::tuple<std::vector<std::string>, std::vector<std::string>, std::vector<std::string>, std::string>;
    // Columns are category ids, exact paths, required fragments and context id. Excluded fragments
    // have no column because the loop below expects them to be empty in all rows. The position of
    // a row is as much under test as its content, because selection stops at the first match. For
    // instance, jeans has to stay above the clothing rows.
    const std::vector<Row> expected{
        {{"261328"},
         {"Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"},
         {},
         "sports-trading-card-singles"},
        {{"183050"},
         {"Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles"},
         {},
         "non-sport-trading-card-singles"},
        {{}, {}, {"collectible card games", "pokemon"}, "pokemon-cards"},
        {{}, {}, {"collectible card games", "magic the gathering"}, "magic-the-gathering-cards"},
        {{}, {}, {"collectible card games", "yu-gi-oh"}, "yugioh-cards"},
        {{}, {}, {"smart watches"}, "smartwatches"},
        {{}, {}, {"cell phones & smartphones"}, "cell-phones"},
        {{}, {}, {"laptops & netbooks"}, "laptops-desktops"},
        {{}, {}, {"desktops & all-in-ones"}, "laptops-desktops"},
        {{}, {}, {"tablets & ebook readers"}, "tablets"},
        {{}, {}, {"athletic shoes"}, "sneakers"},
        {{}, {}, {"jeans"}, "jeans"},
        {{}, {}, {"bags & handbags"}, "luxury-bags"},
        {{}, {}, {"wristwatches"}, "luxury-watches"},
        {{}, {}, {"fine jewelry"}, "fine-jewelry"},
        {{}, {}, {"ebay motors", "parts & accessories"}, "auto-parts-fitment"},
        {{}, {}, {"men's clothing"}, "clothing-general"},
        {{}, {}, {"women's clothing"}, "clothing-general"},
        {{}, {}, {"boys clothing"}, "clothing-general"},
        {{}, {}, {"girls clothing"}, "clothing-general"},
        {{}, {}, {"baby & toddler clothing"}, "clothing-general"},
    };
    const auto& all = CategoryRunContextPointer::all();
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The binding order follows the tuple. Failure messages count rows from 1, so "row 3" is
        // the Pokemon row at index 2.
        const auto& [ids, paths, required, contextID] = expected[i];
        EXPECT_EQ(all[i].categoryIDs, ids) << "row " << i + 1;
        EXPECT_EQ(all[i].exactCategoryPaths, paths) << "row " << i + 1;
        EXPECT_EQ(all[i].requiredPathSubstrings, required) << "row " << i + 1;
        EXPECT_TRUE(all[i].excludedPathSubstrings.empty()) << "row " << i + 1;
        EXPECT_EQ(all[i].runContextID, contextID) << "row " << i + 1;
    }

    // Named accessors in table order. Comparing them by position with all() catches an accessor
    // that returns a neighbour's row and a new table row that has no entry here.
    const std::vector<const CategoryRunContextPointer*> members{
        &CategoryRunContextPointer::sportsTradingCardSingles(),
        &CategoryRunContextPointer::nonSportTradingCardSingles(),
        &CategoryRunContextPointer::pokemonCards(),
        &CategoryRunContextPointer::magicTheGatheringCards(),
        &CategoryRunContextPointer::yugiohCards(),
        &CategoryRunContextPointer::smartwatches(),
        &CategoryRunContextPointer::cellPhones(),
        &CategoryRunContextPointer::laptopsAndNetbooks(),
        &CategoryRunContextPointer::desktopsAndAllInOnes(),
        &CategoryRunContextPointer::tablets(),
        &CategoryRunContextPointer::sneakers(),
        &CategoryRunContextPointer::jeans(),
        &CategoryRunContextPointer::luxuryBags(),
        &CategoryRunContextPointer::luxuryWatches(),
        &CategoryRunContextPointer::fineJewelry(),
        &CategoryRunContextPointer::autoPartsFitment(),
        &CategoryRunContextPointer::mensClothing(),
        &CategoryRunContextPointer::womensClothing(),
        &CategoryRunContextPointer::boysClothing(),
        &CategoryRunContextPointer::girlsClothing(),
        &CategoryRunContextPointer::babyToddlerClothing(),
    };
    ASSERT_EQ(members.size(), all.size());
    for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(*members[i], all[i]) << "row " << i + 1;
}

TEST(CategoryRunContextPointer, IdsAndExactPaths)
{
    const auto& sports = CategoryRunContextPointer::sportsTradingCardSingles();
    const auto& nonSport = CategoryRunContextPointer::nonSportTradingCardSingles();
    // An id is enough on its own, even next to an unrelated path such as "Home & Garden". It is
    // trimmed and then compared as a whole, so "2613280" does not match through its first six
    // digits.
    EXPECT_TRUE(sports.matches("261328", ""));
    EXPECT_TRUE(sports.matches("  261328\n", "Home & Garden"));
    EXPECT_FALSE(sports.matches("2613280", ""));
    EXPECT_EQ(selectedContext(" 261328 ", ""), "sports-trading-card-singles");

    // Exact paths are trimmed and compared without regard to case, but the punctuation inside them
    // counts. The same category written with ">" instead of a backslash therefore does not match,
    // and since this row has no fragments to fall back on, the general context is selected.
    EXPECT_TRUE(nonSport.matches("", "COLLECTIBLES \\ NON-SPORT TRADING CARDS \\ TRADING CARD SINGLES"));
    EXPECT_TRUE(nonSport.matches("", "  Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles "));
    EXPECT_FALSE(nonSport.matches("", "Collectibles > Non-Sport Trading Cards > Trading Card Singles"));
    EXPECT_EQ(selectedContext("", "Collectibles > Non-Sport Trading Cards > Trading Card Singles"),
              "general-item-identification");
    // A path that merely contains the exact path does not match: no fragment rule.
    EXPECT_FALSE(
        sports.matches("", "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles \\ Baseball"));
}

TEST(CategoryRunContextPointer, FragmentRulesAndTableOrder)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Toys & Hobbies \\ Collectible Card Games \\ CCG Individual Cards \\ Pokémon", "general-item-identification"},
        {"Toys & Hobbies \\ Collectible Card Games \\ Pokemon \\ Singles", "pokemon-cards"},
        {"Pokemon \\ Toys \\ Collectible-Card Games", "pokemon-cards"},
        {"Collectible Card \\ Games Pokemon", "pokemon-cards"},
        {"Toys & Hobbies \\ Collectible Card Games \\ Magic: The Gathering \\ MTG Individual Cards",
         "magic-the-gathering-cards"},
        {"Toys & Hobbies \\ Collectible Card Games \\ Yu-Gi-Oh! TCG \\ Singles", "yugioh-cards"},
        {"Cell Phones & Accessories \\ Smart Watches", "smartwatches"},
        {"Cell Phones & Accessories \\ Cell Phones & Smartphones", "cell-phones"},
        {"Smart Watches \\ Cell Phones & Smartphones", "smartwatches"},
        {"Computers/Tablets & Networking \\ Laptops & Netbooks \\ PC Laptops & Netbooks", "laptops-desktops"},
        {"Computers/Tablets & Networking \\ Desktops & All-In-Ones \\ PC Desktops & All-In-Ones", "laptops-desktops"},
        {"Computers/Tablets & Networking \\ Tablets & eBook Readers", "tablets"},
        {"Clothing, Shoes & Accessories \\ Men \\ Men's Shoes \\ Athletic Shoes", "sneakers"},
        {"Clothing, Shoes & Accessories \\ Women \\ Women's Clothing \\ Jeans", "jeans"},
        {"Clothing, Shoes & Accessories \\ Women \\ Women's Bags & Handbags", "luxury-bags"},
        {"Jewelry & Watches \\ Watches, Parts & Accessories \\ Watches \\ Wristwatches", "luxury-watches"},
        {"Jewelry & Watches \\ Fine Jewelry \\ Fine Rings", "fine-jewelry"},
        {"eBay Motors \\ Parts & Accessories \\ Car & Truck Parts", "auto-parts-fitment"},
        {"eBay Motors \\ Cars & Trucks", "general-item-identification"},
        {"Business & Industrial \\ Parts & Accessories", "general-item-identification"},
        {"Clothing, Shoes & Accessories \\ Women \\ Women's Clothing \\ Dresses", "clothing-general"},
        {"Clothing, Shoes & Accessories \\ Kids \\ Boys \\ Boys Clothing (Sizes 4 & Up)", "clothing-general"},
        {"Clothing, Shoes & Accessories \\ Baby \\ Baby & Toddler Clothing \\ Outfits", "clothing-general"},
        {"Home & Garden \\ Kitchen, Dining & Bar", "general-item-identification"},
        {"", "general-item-identification"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(selectedContext("", path), expected) << path;

    // Women's clothing paths are caught by the men's row first ("womensclothing"
    // contains "mensclothing"); both select the same context.
    const std::string womens = "Clothing, Shoes & Accessories \\ Women \\ Women's Clothing \\ Dresses";
    EXPECT_TRUE(CategoryRunContextPointer::mensClothing().matches("", womens));
    EXPECT_TRUE(CategoryRunContextPointer::womensClothing().matches("", womens));

    EXPECT_FALSE(CategoryRunContextPointer::autoPartsFitment().matches("", "eBay Motors \\ Boats"));
    EXPECT_FALSE(CategoryRunContextPointer::sportsTradingCardSingles().matches("", "Trading Card Singles"));
}

TEST(CategoryRunContextPointer, PunctuationOnlyFragmentsAndIdsBeforeExclusions)
{
    // "&" reduces to an empty token, and an empty string is contained in every string. Such a
    // fragment must not count as found, or this row would match any path at all.
    const auto ampersandOnly = CategoryRunContextPointer::make("", "", {}, {}, {"&"}, {}, "x");
    EXPECT_FALSE(ampersandOnly.matches("", "Toys & Hobbies"));

    // The same reduction on the exclusion side has to be ignored. If an empty exclusion counted as
    // found, it would block the row for each path, including this one, which meets the required
    // "toys".
    const auto ignoredExclusion = CategoryRunContextPointer::make("", "", {}, {}, {"toys"}, {"&"}, "x");
    EXPECT_TRUE(ignoredExclusion.matches("", "Toys & Hobbies"));

    const auto excluding = CategoryRunContextPointer::make("", "", {}, {}, {"toys"}, {"hobbies"}, "x");
    EXPECT_FALSE(excluding.matches("", "Toys & Hobbies"));
    EXPECT_TRUE(excluding.matches("", "Toys \\ Games"));

    // The id is checked before the exclusions. With "220" the row matches although the path
    // contains "hobbies", and without the id the same path is refused. An exclusion therefore
    // cannot be used to take back a listed category id.
    const auto listed = CategoryRunContextPointer::make("220", "", {}, {}, {"toys"}, {"hobbies"}, "x");
    EXPECT_TRUE(listed.matches("220", "Toys & Hobbies"));
    EXPECT_FALSE(listed.matches("", "Toys & Hobbies"));

    // A path of punctuation alone has an empty token and matches no fragment.
    EXPECT_FALSE(CategoryRunContextPointer::jeans().matches("", " & \\ / "));
}

TEST(CategoryRunContextPointer, MakeCleansItsLists)
{
    const auto pointer = CategoryRunContextPointer::make("  261328 ", " A \\ B ", {"111", "", "  "}, {"", " X \\ Y "},
                                                         {" jeans ", ""}, {"\n", " kids "}, " ctx ");
    EXPECT_EQ(pointer.categoryIDs, (std::vector<std::string>{"111", "261328"}));
    EXPECT_EQ(pointer.exactCategoryPaths, (std::vector<std::string>{"X \\ Y", "A \\ B"}));
    EXPECT_EQ(pointer.requiredPathSubstrings, (std::vector<std::string>{"jeans"}));
    EXPECT_EQ(pointer.excludedPathSubstrings, (std::vector<std::string>{"kids"}));
    EXPECT_EQ(pointer.runContextID, " ctx ");

    // Reading takes the lists as they stand.
    const Json json = Json::parse(R"({"categoryIDs": [" 1 ", ""], "exactCategoryPaths": [],
        "requiredPathSubstrings": [], "excludedPathSubstrings": [], "runContextID": "jeans"})");
    const auto read = json.get<CategoryRunContextPointer>();
    EXPECT_EQ(read.categoryIDs, (std::vector<std::string>{" 1 ", ""}));
    // Writing leaves the lists alone as well, so a record with an untrimmed or blank entry comes
    // back identical. The cleaning done by make does not happen for rows loaded from JSON.
    EXPECT_EQ(Json(read), json);
    Json missing = json;
    missing.erase("excludedPathSubstrings");
    EXPECT_THROW(missing.get<CategoryRunContextPointer>(), std::exception);
}

// ---------------------------------------------------------------------------
// Inheritance

/// The layer chain a composition builds: ancestors first, each context once
/// (ids trimmed and compared without case), only available contexts placed.
std::vector<std::string> chain(const std::string& selected, const std::set<std::string>& unavailable = {})
{
    // Collects the result in placing order, while the visited set also remembers contexts that
    // were left out as unavailable. They need to be separate: an unavailable context must not
    // appear in the chain, yet must not be walked twice either.
    std::vector<std::string> placed;
    std::set<std::string> visited;
    // The lambda receives itself as its first argument, since a variable declared with auto cannot
    // be used inside its own initialiser.
    const auto visit = [&](const auto& self, const std::string& id) -> void {
        const std::string key = id;
        // Marking the id before going to its parents is what ends the walk if the table ever
        // contains a cycle. It also keeps an ancestor that is reached by two routes from being
        // placed twice.
        if (!visited.insert(key).second) return;
        // Parents are walked before the id itself is placed, which puts the root first.
        // Availability is tested afterwards, so an unavailable context loses its own place but
        // still passes on its ancestors. For pokemon-cards without collectible-card-games, the
        // result is general-item-identification, trading-cards-general, pokemon-cards.
        for (const auto& parent : RunContextInheritancePointer::parentContextIDsFor(id)) self(self, parent);
        if (!unavailable.count(id)) placed.push_back(id);
    };
    visit(visit, selected);
    return placed;
}

TEST(RunContextInheritancePointer, TableIsExactlyAsDefined)
{
    // Pairs of context and parent. The loop below wraps the second value in a one-element vector,
    // so each row has to have exactly one parent, although the type holds a list. The general
    // context has no row, as it is the root.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"trading-cards-general", "general-item-identification"},
        {"collectible-card-games", "trading-cards-general"},
        {"consumer-electronics-general", "general-item-identification"},
        {"fashion-general", "general-item-identification"},
        {"watches-general", "general-item-identification"},
        {"jewelry-general", "general-item-identification"},
        {"auto-parts-general", "general-item-identification"},
        {"sports-cards", "trading-cards-general"},
        {"sports-trading-card-singles", "trading-cards-general"},
        {"non-sport-trading-card-singles", "trading-cards-general"},
        {"pokemon-cards", "collectible-card-games"},
        {"magic-the-gathering-cards", "collectible-card-games"},
        {"yugioh-cards", "collectible-card-games"},
        {"cell-phones", "consumer-electronics-general"},
        {"laptops-desktops", "consumer-electronics-general"},
        {"tablets", "consumer-electronics-general"},
        {"smartwatches", "consumer-electronics-general"},
        {"clothing-general", "fashion-general"},
        {"jeans", "clothing-general"},
        {"sneakers", "fashion-general"},
        {"purses", "fashion-general"},
        {"luxury-bags", "fashion-general"},
        {"luxury-watches", "watches-general"},
        {"fine-jewelry", "jewelry-general"},
        {"auto-parts-fitment", "auto-parts-general"},
    };
    const auto& all = RunContextInheritancePointer::all();
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].contextID, expected[i].first) << "row " << i + 1;
        EXPECT_EQ(all[i].parentContextIDs, std::vector<std::string>{expected[i].second}) << "row " << i + 1;
    }

    // Follows the table order, for the same positional comparison as in the category table. A row
    // added to the table needs an accessor here at the matching place.
    const std::vector<const RunContextInheritancePointer*> members{
        &RunContextInheritancePointer::tradingCardsGeneral(),
        &RunContextInheritancePointer::collectibleCardGames(),
        &RunContextInheritancePointer::consumerElectronicsGeneral(),
        &RunContextInheritancePointer::fashionGeneral(),
        &RunContextInheritancePointer::watchesGeneral(),
        &RunContextInheritancePointer::jewelryGeneral(),
        &RunContextInheritancePointer::autoPartsGeneral(),
        &RunContextInheritancePointer::sportsCards(),
        &RunContextInheritancePointer::sportsTradingCardSingles(),
        &RunContextInheritancePointer::nonSportTradingCardSingles(),
        &RunContextInheritancePointer::pokemonCards(),
        &RunContextInheritancePointer::magicTheGatheringCards(),
        &RunContextInheritancePointer::yugiohCards(),
        &RunContextInheritancePointer::cellPhones(),
        &RunContextInheritancePointer::laptopsDesktops(),
        &RunContextInheritancePointer::tablets(),
        &RunContextInheritancePointer::smartwatches(),
        &RunContextInheritancePointer::clothingGeneral(),
        &RunContextInheritancePointer::jeans(),
        &RunContextInheritancePointer::sneakers(),
        &RunContextInheritancePointer::purses(),
        &RunContextInheritancePointer::luxuryBags(),
        &RunContextInheritancePointer::luxuryWatches(),
        &RunContextInheritancePointer::fineJewelry(),
        &RunContextInheritancePointer::autoPartsFitment(),
    };
    ASSERT_EQ(members.size(), all.size());
    for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(*members[i], all[i]) << "row " << i + 1;

    // Every context a category can select has a row.
    for (const auto& pointer : CategoryRunContextPointer::all()) {
        // A category row whose context had no parent row would still select that context, but its
        // ancestors would come from the default for unlisted ids rather than from a deliberate
        // entry. The id is streamed into the message so that a failure names the context.
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& row) {
            return row.contextID == pointer.runContextID;
        })) << pointer.runContextID;
    }
}

TEST(RunContextInheritancePointer, ParentsOfAnyId)
{
    using Ids = std::vector<std::string>;
    // Lookup trims the id and ignores case, so "  POKEMON-CARDS \n" finds its row.
    EXPECT_EQ(RunContextInheritancePointer::parentContextIDsFor("  POKEMON-CARDS \n"), Ids{"collectible-card-games"});
    // The root has no parents in any letter case. It needs this special treatment because an id
    // without a row normally gets the root as its parent, which would make the root its own
    // parent.
    EXPECT_EQ(RunContextInheritancePointer::parentContextIDsFor("General-Item-Identification"), Ids{});
    EXPECT_EQ(RunContextInheritancePointer::parentContextIDsFor("general-item-identification"), Ids{});
    EXPECT_EQ(RunContextInheritancePointer::parentContextIDsFor(""), Ids{});
    EXPECT_EQ(RunContextInheritancePointer::parentContextIDsFor(" \t"), Ids{});
    // An id that has no row inherits from the general context, so a new context works before it is
    // added to the table. Its chain has two entries, the root and then the context itself, as the
    // next check shows. Blank ids are exempt and get no parents.
    EXPECT_EQ(RunContextInheritancePointer::parentContextIDsFor("fast-item-identification"),
              Ids{"general-item-identification"});
    EXPECT_EQ(chain("fast-item-identification"), (Ids{"general-item-identification", "fast-item-identification"}));
}

TEST(RunContextInheritancePointer, ChainsRootFirst)
{
    using Ids = std::vector<std::string>;
    // jeans leads to clothing-general, then fashion-general, then the root. Each is placed after
    // its parent, so the list reads in the opposite direction to the walk, from general to
    // specific.
    EXPECT_EQ(chain("jeans"), (Ids{"general-item-identification", "fashion-general", "clothing-general", "jeans"}));
    EXPECT_EQ(chain("pokemon-cards"),
              (Ids{"general-item-identification", "trading-cards-general", "collectible-card-games", "pokemon-cards"}));
    EXPECT_EQ(chain("smartwatches"),
              (Ids{"general-item-identification", "consumer-electronics-general", "smartwatches"}));
    EXPECT_EQ(chain("luxury-watches"), (Ids{"general-item-identification", "watches-general", "luxury-watches"}));
    // Leaving out a middle context, or the root as in the tablets case, shortens the chain by that
    // one entry. The remaining contexts keep their order.
    EXPECT_EQ(chain("pokemon-cards", {"collectible-card-games"}),
              (Ids{"general-item-identification", "trading-cards-general", "pokemon-cards"}));
    EXPECT_EQ(chain("tablets", {"general-item-identification"}), (Ids{"consumer-electronics-general", "tablets"}));

    // Every chain ends at the one root, and no context repeats.
    for (const auto& row : RunContextInheritancePointer::all()) {
        // No context is marked unavailable here, so the chain contains at least the row's own id
        // and front() and back() are valid. Comparing the size of a set with the size of the list
        // reveals a repeated id.
        const auto ids = chain(row.contextID);
        EXPECT_EQ(ids.front(), "general-item-identification") << row.contextID;
        EXPECT_EQ(ids.back(), row.contextID);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << row.contextID;
    }
}

TEST(RunContextInheritancePointer, Json)
{
    const auto& jeans = RunContextInheritancePointer::jeans();
    const Json json = jeans;
    // Parents are written as an array even when there is one, and the key is required on reading.
    // A row without it is refused rather than treated as a root.
    EXPECT_EQ(json, Json::parse(R"({"contextID": "jeans", "parentContextIDs": ["clothing-general"]})"));
    EXPECT_EQ(json.get<RunContextInheritancePointer>(), jeans);
    Json missing = json;
    missing.erase("parentContextIDs");
    EXPECT_THROW(missing.get<RunContextInheritancePointer>(), std::exception);
}

// ---------------------------------------------------------------------------
// The default context files that ship with the application

TEST(DefaultRunContexts, OneFileForEveryContextTheTablesName)
{
    const char* resources = std::getenv("QUENDRAL_TEST_RESOURCES");
    // The skip is needed before the path is built, because constructing a std::filesystem::path
    // from a null pointer is not allowed. GTEST_SKIP also leaves the test body, so nothing below
    // runs without the variable.
    if (resources == nullptr) GTEST_SKIP() << "QUENDRAL_TEST_RESOURCES is not set";
    const std::filesystem::path folder = std::filesystem::path(resources) / "DefaultContexts";

    // Starts with the root, which has no row of its own. The set removes repeats, as a context can
    // be named as a row, as a parent and by several category rows.
    std::set<std::string> named{"general-item-identification"};
    for (const auto& row : RunContextInheritancePointer::all()) {
        named.insert(row.contextID);
        named.insert(row.parentContextIDs.begin(), row.parentContextIDs.end());
    }
    for (const auto& pointer : CategoryRunContextPointer::all()) named.insert(pointer.runContextID);
    // Twenty-five parent rows plus the root make 26. The parents and the category contexts are
    // already among these and add nothing. Whoever adds a context has to raise this number and
    // supply its file.
    EXPECT_EQ(named.size(), 26u);

    std::set<std::string> shipped;
    // Looks at the folder itself and not at subfolders, and ignores files without the .md
    // extension. The stem is the file name without that extension, so jeans.md counts as "jeans".
    // A missing folder makes the iterator throw, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".md") shipped.insert(entry.path().stem().string());
    }
    // The sets must be equal, so both directions are covered: a named context without a file
    // fails, and so does a Markdown file that no table mentions.
    EXPECT_EQ(shipped, named);

    for (const auto& id : named) {
        const std::string text = files::readTextFile(folder / (id + ".md"));
        // Searching backwards from position 0 can match only at the very start of the text, which
        // makes this a prefix test. A file that opens with "## ", a blank line or a byte order
        // mark fails.
        EXPECT_TRUE(text.rfind("# ", 0) == 0) << id << " opens with a top-level title";
        // The size is counted in bytes, not characters, and must exceed 400. This catches a file
        // that consists of little more than its title.
        EXPECT_GT(text.size(), 400u) << id;
    }
}

} // namespace
} // namespace quendral
