#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
namespace Library = EbayCategoryPolicyLibrary;

Json policyTemplateJson(std::string id, int priority, std::vector<std::string> guidance = {})
{
    return Json{{"id", id},
                {"displayName", id},
                {"priority", priority},
                {"archetype", "generic_product"},
                {"conditionStrategy", "standard"},
                {"titleFieldAliases", {"Brand"}},
                {"searchIdentityFieldAliases", Json::array()},
                {"searchVariantFieldAliases", Json::array()},
                {"descriptionFieldAliases", Json::array()},
                {"blockedProjectionFieldAliases", Json::array()},
                {"instructions", Json::array()},
                {"guidanceResourceNames", guidance},
                {"sources", Json::array()}};
}

Json libraryJson(Json templates)
{
    return Json{{"schemaVersion", 7}, {"topLevelAssignments", Json::array()}, {"templates", std::move(templates)}};
}

class EbayCategoryPolicyLibraryFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("quendral-policy-library-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "EbayCategoryPolicies" / "Guidance");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const fs::path& relative, std::string_view contents) const
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << contents;
    }
    void writeLibrary(const Json& library, const fs::path& relative = "EbayCategoryPolicies/family-policies.json") const
    {
        write(relative, library.dump());
    }

    template <class Call>
    static EbayCategoryPolicyLibraryError libraryError(Call&& call)
    {
        try {
            call();
        } catch (const EbayCategoryPolicyLibraryError& error) {
            return error;
        }
        ADD_FAILURE() << "no EbayCategoryPolicyLibraryError";
        return EbayCategoryPolicyLibraryError::missingBundledLibrary();
    }

    fs::path root;
};

fs::path sourceTreeResources()
{
    const char* resources = std::getenv("QUENDRAL_TEST_RESOURCES");
    return resources ? fs::path(resources) : fs::path();
}

TEST(EbayCategoryPolicyLibraryTest, TheShippedLibraryLoadsWithAllItsGuidanceWithoutFallingBack)
{
    const fs::path resources = sourceTreeResources();
    ASSERT_FALSE(resources.empty());
    const EbayCategoryPolicyLibraryBundle bundle = Library::load(resources);
    ASSERT_FALSE(bundle.usesFallbackLibrary()) << *bundle.fallbackReason;
    EXPECT_NE(bundle.document.schemaVersion, 4);
    EXPECT_EQ(bundle.document, Library::loadBundled(resources));
    for (const auto& policyTemplate : bundle.document.templates) {
        for (const auto& name : policyTemplate.guidanceResourceNames) {
            EXPECT_TRUE(bundle.guidanceByResourceName.contains(name)) << name;
        }
    }

    std::vector<std::string> logged;
    Library::configureShared(resources, [&](const std::string& line) { logged.push_back(line); });
    const auto shared = Library::shared();
    EXPECT_FALSE(shared->usesFallbackLibrary());
    EXPECT_EQ(shared.get(), Library::shared().get()) << "loaded once, then shared";
    EXPECT_TRUE(logged.empty());
    // The shared library outlives this test; leave it without a logger that points at `logged`.
    Library::configureShared(resources);
}

TEST_F(EbayCategoryPolicyLibraryFolderTest, EveryFallbackIsLoggedOnceWithItsReason)
{
    std::vector<std::string> logged;
    Library::configureShared(root, [&](const std::string& line) { logged.push_back(line); });
    const auto first = Library::shared();
    EXPECT_TRUE(first->usesFallbackLibrary());
    EXPECT_EQ(first->document, EbayCategoryPolicyCoordinator::fallbackLibrary());
    EXPECT_EQ(Library::shared().get(), first.get());
    EXPECT_EQ(logged, (std::vector<std::string>{"Using the built-in eBay category policy library: The bundled eBay "
                                                "category policy library is missing."}));

    // Configuring again reads the new folder on next use.
    writeLibrary(libraryJson(Json::array({policyTemplateJson("universal", 0)})));
    Library::configureShared(root, [&](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(Library::shared()->usesFallbackLibrary());
    EXPECT_EQ(Library::shared()->document.schemaVersion, 7);
    EXPECT_EQ(logged.size(), 1U);
    Library::configureShared(root);
}

TEST_F(EbayCategoryPolicyLibraryFolderTest, FilesAreFoundInTheirFolderOrAtTheTopOfTheResources)
{
    writeLibrary(libraryJson(Json::array({policyTemplateJson("a", 0, {"in-guidance", "in-policies", "at-top"})})),
                 "family-policies.json");
    write("EbayCategoryPolicies/Guidance/in-guidance.md", "one");
    write("EbayCategoryPolicies/in-policies.md", "two");
    write("at-top.md", "  three\n\n");
    const auto bundle = Library::load(root);
    ASSERT_FALSE(bundle.usesFallbackLibrary()) << *bundle.fallbackReason;
    EXPECT_EQ(bundle.guidanceByResourceName, (std::map<std::string, std::string>{
                                                 {"at-top", "three"}, {"in-guidance", "one"}, {"in-policies", "two"}}));

    // The folder's own library wins over one at the top.
    writeLibrary(libraryJson(Json::array()));
    EXPECT_TRUE(Library::loadBundled(root).templates.empty());
}

TEST_F(EbayCategoryPolicyLibraryFolderTest, OptionalKeysTakeTheirDefaults)
{
    Json library = libraryJson(Json::array({policyTemplateJson("a", 0)}));
    library["topLevelAssignments"] = Json::array({Json{{"categoryName", "Toys"}, {"templateIDs", {"a"}}}});
    library["templates"][0].erase("guidanceResourceNames");
    library["templates"][0]["match"] = Json{{"anyPathTerms", {"x"}}};
    writeLibrary(library);
    const auto document = Library::loadBundled(root);
    EXPECT_EQ(document.marketplaceID, "ENGLISH");
    EXPECT_EQ(document.supportedMarketplaceIDs, (std::vector<std::string>{"EBAY_US", "EBAY_CA", "EBAY_GB", "EBAY_AU"}));
    EXPECT_TRUE(document.topLevelAssignments.at(0).categoryNameAliases.empty());
    EXPECT_TRUE(document.templates.at(0).guidanceResourceNames.empty());
    EXPECT_EQ(document.templates.at(0).match->anyPathTerms, (std::vector<std::string>{"x"}));
    EXPECT_TRUE(document.templates.at(0).match->categoryIDs.empty());
}

TEST_F(EbayCategoryPolicyLibraryFolderTest, FaultsMakeTheWholeLibraryUnloadable)
{
    EXPECT_STREQ(libraryError([&] { Library::loadBundled(root); }).what(),
                 "The bundled eBay category policy library is missing.");

    const auto invalidWith = [&](const std::function<void(Json&)>& damage) {
        Json library = libraryJson(Json::array({policyTemplateJson("a", 0)}));
        damage(library);
        writeLibrary(library);
        return libraryError([&] { Library::loadBundled(root); });
    };
    for (const auto& damage : std::vector<std::function<void(Json&)>>{
             [](Json& l) { l["templates"][0].erase("sources"); },
             [](Json& l) { l["templates"][0].erase("descriptionFieldAliases"); },
             [](Json& l) { l["templates"][0]["archetype"] = "electronics"; },
             [](Json& l) { l["templates"][0]["conditionStrategy"] = "graded"; },
             [](Json& l) { l.erase("topLevelAssignments"); },
         }) {
        const auto error = invalidWith(damage);
        EXPECT_EQ(error.kind(), EbayCategoryPolicyLibraryError::Kind::invalidBundledLibrary);
        EXPECT_TRUE(std::string(error.what()).starts_with("The bundled eBay category policy library is invalid: "))
            << error.what();
    }
    write("EbayCategoryPolicies/family-policies.json", "{ not json");
    EXPECT_EQ(libraryError([&] { Library::loadBundled(root); }).kind(),
              EbayCategoryPolicyLibraryError::Kind::invalidBundledLibrary);
}

TEST_F(EbayCategoryPolicyLibraryFolderTest, MissingBlankOrUnreadableGuidanceFailsTheLoad)
{
    // A template no category may ever use still makes the library unloadable.
    writeLibrary(libraryJson(Json::array({policyTemplateJson("a", 0, {"b-guide", "a-guide"})})));
    write("EbayCategoryPolicies/Guidance/b-guide.md", "fine");
    const auto missing = libraryError([&] { Library::loadBundled(root); });
    EXPECT_EQ(missing.kind(), EbayCategoryPolicyLibraryError::Kind::missingBundledGuidance);
    EXPECT_STREQ(missing.what(), "The bundled eBay category guidance file 'a-guide.md' is missing or empty.");

    write("EbayCategoryPolicies/Guidance/a-guide.md", "\n  \n\n");
    EXPECT_EQ(libraryError([&] { Library::loadBundled(root); }).payload(), "a-guide");

    write("EbayCategoryPolicies/Guidance/a-guide.md", "caf\xe9");
    EXPECT_EQ(libraryError([&] { Library::loadBundled(root); }).kind(),
              EbayCategoryPolicyLibraryError::Kind::invalidBundledLibrary);
    EXPECT_THROW(Library::loadGuidanceMarkdown(root, "a-guide"), FileError);

    EXPECT_EQ(libraryError([&] { Library::loadGuidanceMarkdown(root, "  "); }).payload(), "");
    EXPECT_EQ(libraryError([&] { Library::loadGuidanceMarkdown(root, "../b-guide"); }).kind(),
              EbayCategoryPolicyLibraryError::Kind::missingBundledGuidance);
    EXPECT_EQ(Library::loadGuidanceMarkdown(root, " b-guide "), "fine");
}

// A file of the library that cannot be read as text (the library file or a
// guidance file that is no UTF-8): the library falls back, and why is told by
// the reason alone, never with the resources' path, where the seller reads
// it (a fill of blank specifics) and in the log line.
TEST_F(EbayCategoryPolicyLibraryFolderTest, AFileThatCannotBeReadAsTextIsToldByItsReasonWithoutThePath)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"guidance that is no UTF-8 text",
         [&] {
             writeLibrary(libraryJson(Json::array({policyTemplateJson("a", 0, {"a-guide"})})));
             write("EbayCategoryPolicies/Guidance/a-guide.md", "caf\xe9");
         },
         "The bundled eBay category policy library is invalid: the file is not UTF-8 text"},
        {"a library file that is not UTF-8 text",
         [&] { write("EbayCategoryPolicies/family-policies.json", "{\"schemaVersion\": \"caf\xe9\"}"); },
         "The bundled eBay category policy library is invalid: the file is not UTF-8 text"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove_all(root / "EbayCategoryPolicies");
        fs::create_directories(root / "EbayCategoryPolicies" / "Guidance");
        each.damage();
        const auto bundle = Library::load(root);
        ASSERT_TRUE(bundle.usesFallbackLibrary());
        EXPECT_EQ(*bundle.fallbackReason, each.reason);
        EXPECT_EQ(bundle.fallbackReason->find(root.string()), std::string::npos) << *bundle.fallbackReason;
        EXPECT_STREQ(libraryError([&] { Library::loadBundled(root); }).what(), each.reason.c_str());

        std::vector<std::string> logged;
        Library::configureShared(root, [&](const std::string& line) { logged.push_back(line); });
        EXPECT_TRUE(Library::shared()->usesFallbackLibrary());
        EXPECT_EQ(logged, std::vector<std::string>{"Using the built-in eBay category policy library: " + each.reason});
        Library::configureShared(root);
    }
}

TEST_F(EbayCategoryPolicyLibraryFolderTest, GuidanceOfTemplatesGoesLowestPriorityFirstEachResourceOnce)
{
    writeLibrary(libraryJson(Json::array({
        policyTemplateJson("watch", 5, {"Watch-Guide", "shared"}),
        policyTemplateJson("jewelry", 1, {"jewelry-guide", "shared", "watch-guide"}),
        policyTemplateJson("plain", 3),
    })));
    write("EbayCategoryPolicies/Guidance/Watch-Guide.md", "\n# Watches\n");
    write("EbayCategoryPolicies/Guidance/watch-guide.md", "# watches, lower case");
    write("EbayCategoryPolicies/Guidance/jewelry-guide.md", "# Jewelry");
    write("EbayCategoryPolicies/Guidance/shared.md", "# Shared\n\n");
    const auto bundle = Library::load(root);
    ASSERT_FALSE(bundle.usesFallbackLibrary()) << *bundle.fallbackReason;

    EXPECT_EQ(Library::guidanceMarkdown(bundle, {"Watch", " jewelry "}),
              "# Jewelry\n\n---\n\n# Shared\n\n---\n\n# watches, lower case");
    EXPECT_EQ(Library::guidanceMarkdown(bundle, {"watch"}), "# Watches\n\n---\n\n# Shared");
    EXPECT_EQ(Library::guidanceMarkdown(bundle, {"plain", "nothing"}), "");
    EXPECT_EQ(Library::guidanceMarkdown(bundle, {}), "");
    EXPECT_EQ(Library::uniqueStrings({" Watch-Guide ", "watch-guide", "", "  ", "Other"}),
              (std::vector<std::string>{"Watch-Guide", "Other"}));
}

} // namespace
} // namespace quendral
