/*
 * Registers canned category tree, aspect and policy answers as GET routes on a FakeEbayService.
 * The setters store JSON text, mostly in one mutex-guarded state, and the route handlers read it
 * when a request arrives, so a later setter call changes later answers. Handlers share ownership
 * of that state and capture no pointer to this object, because the routes stay registered after it
 * is gone. Each handler checks the bearer header before anything else. Aspect requests can also be
 * parked on a condition variable, with counters that let a test see who is waiting and who has
 * been answered.
 */
#include "FakeEbayTaxonomy.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

// Shared by this object and the route handlers through a shared_ptr, so a handler still running
// after destruction has valid data. The mutex guards the members below it.
struct FakeEbayTaxonomy::State {
    std::mutex mutex;
    std::map<std::string, std::pair<std::string, std::string>> defaultTrees; // marketplace -> tree, version
    // Tree id to response body, kept as raw text and sent as given.
    std::map<std::string, std::string> trees;
    // Keyed by tree id and category id together, so a category set for one tree is unknown in
    // another.
    std::map<std::pair<std::string, std::string>, std::string> aspects;
    std::map<std::string, std::map<std::string, std::string>> conditionPolicies; // marketplace -> category -> policy
    std::map<std::string, std::map<std::string, std::string>> returnPolicies;
    // Held aspect answers by category, the requests waiting on them, the answers given.
    std::set<std::string> heldAspects;
    // Raised and lowered around the wait under the mutex. An entry drops back to 0 but is not
    // removed.
    std::map<std::string, int> waitingAspects;
    // Counts 400 answers for unknown categories too, but not 401s, which return before the counter
    // is reached.
    std::map<std::string, int> answeredAspects;
    // Set once by the destructor and never cleared; it ends waits whatever is still in
    // heldAspects.
    bool closing = false;
    // One condition variable serves all categories, so a wake-up may concern another category and
    // each waiter must recheck its own hold.
    std::condition_variable released;
};

namespace {

// "Bearer " is 7 characters, so a longer header carries at least one character of token: "Bearer
// x" passes, "Bearer " alone does not. The token's value is not compared with anything the service
// has issued.
bool fakeTaxonomyAuthorized(const RecordedRequest& request)
{
    const auto header = request.header("Authorization");
    return header && text::startsWith(*header, "Bearer ") && header->size() > 7;
}

ScriptedResponse fakeTaxonomyUnauthorized()
{
    return FakeEbayService::restErrors(
        401, {{1001, "Invalid access token",
               "Invalid access token. Check the value of the Authorization HTTP request header.", "OAuth", "REQUEST"}});
}

// A missing parameter and an empty one look the same to the callers: both give an empty string.
std::string fakeTaxonomyQueryValue(const RecordedRequest& request, std::string_view name)
{
    return request.queryValue(name).value_or("");
}

// "categoryIds:{9355,1234}" gives its ids.
std::vector<std::string> fakeFilterCategoryIDs(const std::string& filter)
{
    // The literal is 13 characters long, hence the 13s below. For "categoryIds:{9355,1234}" open
    // is 0 and close is 22, so the substring starts at 13 and runs 22 - 0 - 13 = 9 characters:
    // "9355,1234".
    const auto open = filter.find("categoryIds:{");
    const auto close = filter.rfind('}');
    // Keeps the length below from wrapping around. The matched literal holds no closing brace, so
    // a close after open is also at least 13 past it.
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    const std::string inside = filter.substr(open + 13, close - open - 13);
    std::vector<std::string> ids;
    for (auto& id : text::split(inside, ",")) {
        // Blank pieces are dropped, so "categoryIds:{}" gives an empty list, which the policy
        // handlers treat as no filter.
        if (!text::trimmed(id).empty()) ids.push_back(text::trimmed(id));
    }
    return ids;
}

} // namespace

// Only the default tree route exists from the start, since its path holds no id; the others are
// added by the setters. The service is kept by reference and must still exist whenever a setter
// runs.
FakeEbayTaxonomy::FakeEbayTaxonomy(FakeEbayService& ebay) : ebay_(ebay), state_(std::make_shared<State>())
{
    // A local copy for the lambda to capture; naming state_ inside it would capture this instead
    // and dangle after destruction.
    auto state = state_;
    ebay_.addRoute("GET", defaultTreePath(), [state](const RecordedRequest& request) {
        if (!fakeTaxonomyAuthorized(request)) return fakeTaxonomyUnauthorized();
        const std::string marketplace = fakeTaxonomyQueryValue(request, "marketplace_id");
        // Held until the answer is built, because found points into the map that setDefaultTree
        // may change.
        std::lock_guard lock(state->mutex);
        const auto found = state->defaultTrees.find(marketplace);
        if (found == state->defaultTrees.end()) {
            return FakeEbayService::restErrors(
                400, {{62000, "Invalid value for the marketplace_id query parameter.", "", "API_TAXONOMY", "REQUEST"}});
        }
        return ScriptedResponse::json(
            compact(Json{{"categoryTreeId", found->second.first}, {"categoryTreeVersion", found->second.second}}));
    });
}

// Wakes held requests but does not wait for them to finish: they go on to their normal answer
// using the state they co-own.
FakeEbayTaxonomy::~FakeEbayTaxonomy()
{
    {
        // Changing the flag under the mutex means a waiter cannot test it, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->released.notify_all();
}

std::string FakeEbayTaxonomy::defaultTreePath() { return "/commerce/taxonomy/v1/get_default_category_tree_id"; }
std::string FakeEbayTaxonomy::treePath(const std::string& treeID)
{
    return "/commerce/taxonomy/v1/category_tree/" + treeID;
}
std::string FakeEbayTaxonomy::aspectsPath(const std::string& treeID)
{
    return treePath(treeID) + "/get_item_aspects_for_category";
}
std::string FakeEbayTaxonomy::categorySuggestionsPath(const std::string& treeID)
{
    return treePath(treeID) + "/get_category_suggestions";
}
std::string FakeEbayTaxonomy::conditionPoliciesPath(const std::string& marketplaceID)
{
    return "/sell/metadata/v1/marketplace/" + marketplaceID + "/get_item_condition_policies";
}
std::string FakeEbayTaxonomy::returnPoliciesPath(const std::string& marketplaceID)
{
    return "/sell/metadata/v1/marketplace/" + marketplaceID + "/get_return_policies";
}

void FakeEbayTaxonomy::setDefaultTree(const std::string& marketplaceID, const std::string& treeID,
                                      const std::string& version)
{
    std::lock_guard lock(state_->mutex);
    // A second call for the same marketplace replaces its tree and version; no route needs adding
    // here.
    state_->defaultTrees[marketplaceID] = {treeID, version};
}

// The text is stored before the route is added, so the handler finds an entry for its tree from
// the first request on.
void FakeEbayTaxonomy::setTree(const std::string& treeID, std::string treeJson)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->trees[treeID] = std::move(treeJson);
    }
    auto state = state_;
    ebay_.addRoute("GET", treePath(treeID), [state, treeID](const RecordedRequest& request) {
        if (!fakeTaxonomyAuthorized(request)) return fakeTaxonomyUnauthorized();
        std::string body;
        {
            // Only the copy is made under the lock; building and compressing the body happens
            // outside it, so a large tree does not block other handlers.
            std::lock_guard lock(state->mutex);
            body = state->trees[treeID];
        }
        auto answer = ScriptedResponse::json(std::move(body));
        const auto accepted = request.header("Accept-Encoding");
        return accepted && text::contains(*accepted, "gzip") ? std::move(answer).gzipped() : answer;
    });
}

// The JSON lives in the handler itself rather than in the shared state, so no lock is needed. The
// capture is const there, so it cannot be moved out and repeated requests get the same text.
void FakeEbayTaxonomy::setCategorySuggestions(const std::string& treeID, std::string suggestionsJson)
{
    ebay_.addRoute("GET", categorySuggestionsPath(treeID),
                   [answer = std::move(suggestionsJson)](const RecordedRequest& request) {
                       if (!fakeTaxonomyAuthorized(request)) return fakeTaxonomyUnauthorized();
                       return ScriptedResponse::json(answer);
                   });
}

// The route belongs to the tree and the data to the category: setting "9355" and "1234" on tree
// "0" uses one path, and category_id picks the entry at request time.
void FakeEbayTaxonomy::setItemAspects(const std::string& treeID, const std::string& categoryID, std::string aspectsJson)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->aspects[{treeID, categoryID}] = std::move(aspectsJson);
    }
    auto state = state_;
    ebay_.addRoute("GET", aspectsPath(treeID), [state, treeID](const RecordedRequest& request) {
        if (!fakeTaxonomyAuthorized(request)) return fakeTaxonomyUnauthorized();
        const std::string categoryID = fakeTaxonomyQueryValue(request, "category_id");
        // A unique_lock because the wait must give up the mutex while it sleeps; otherwise
        // releaseItemAspects and the counters would block behind a held request.
        std::unique_lock lock(state->mutex);
        if (state->heldAspects.contains(categoryID)) {
            ++state->waitingAspects[categoryID];
            // The predicate sends a waiter back to sleep when another category was released. The
            // result is ignored, so after a minute the request is answered even though the hold is
            // still in place.
            state->released.wait_for(lock, std::chrono::minutes(1),
                                     [&] { return state->closing || !state->heldAspects.contains(categoryID); });
            --state->waitingAspects[categoryID];
        }
        // Counted before the response leaves the handler, so a raised count does not yet mean the
        // client has received its answer.
        ++state->answeredAspects[categoryID];
        // Looked up after the wait, so aspects set during a hold are the ones the held request
        // gets.
        const auto found = state->aspects.find({treeID, categoryID});
        if (found == state->aspects.end()) {
            return FakeEbayService::restErrors(
                400, {{62004, "The specified category ID does not belong to the specified category tree.", "",
                       "API_TAXONOMY", "REQUEST"}});
        }
        return ScriptedResponse::json(found->second);
    });
}

// Affects requests that reach the check after this call. Holds go by category id alone, across
// trees, and do not nest: holding twice is undone by one release.
void FakeEbayTaxonomy::holdItemAspects(const std::string& categoryID)
{
    std::lock_guard lock(state_->mutex);
    state_->heldAspects.insert(categoryID);
}

// Releasing a category that is not held changes nothing. Waiters wake on their own threads, so
// heldItemAspectsRequests may still be above 0 when this returns.
void FakeEbayTaxonomy::releaseItemAspects(const std::string& categoryID)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->heldAspects.erase(categoryID);
    }
    state_->released.notify_all();
}

// Uses find so that asking about a category never seen gives 0 without adding an entry. A test can
// poll this to know a request has really reached its hold.
int FakeEbayTaxonomy::heldItemAspectsRequests(const std::string& categoryID) const
{
    std::lock_guard lock(state_->mutex);
    const auto found = state_->waitingAspects.find(categoryID);
    return found == state_->waitingAspects.end() ? 0 : found->second;
}

int FakeEbayTaxonomy::answeredItemAspectsRequests(const std::string& categoryID) const
{
    std::lock_guard lock(state_->mutex);
    const auto found = state_->answeredAspects.find(categoryID);
    return found == state_->answeredAspects.end() ? 0 : found->second;
}

// The policy is stored as text and parsed anew for each answer, so malformed JSON shows up at the
// request, not at this call.
void FakeEbayTaxonomy::setConditionPolicy(const std::string& marketplaceID, const std::string& categoryID,
                                          std::string policyJson)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->conditionPolicies[marketplaceID][categoryID] = std::move(policyJson);
    }
    auto state = state_;
    ebay_.addRoute("GET", conditionPoliciesPath(marketplaceID), [state, marketplaceID](const RecordedRequest& request) {
        if (!fakeTaxonomyAuthorized(request)) return fakeTaxonomyUnauthorized();
        Json policies = Json::array();
        std::lock_guard lock(state->mutex);
        // A reference into the shared map, valid because the lock is held until the handler
        // returns.
        const auto& known = state->conditionPolicies[marketplaceID];
        // Without a filter eBay answers every category; the fake answers the ones it knows.
        const auto ids = fakeFilterCategoryIDs(fakeTaxonomyQueryValue(request, "filter"));
        // Answers follow the map's string order, not the filter's, and an id repeated in the
        // filter still gives one policy. Filter ids without a stored policy are skipped, so a
        // filter matching nothing gets a successful answer with an empty array.
        for (const auto& [id, policy] : known) {
            if (ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end())
                policies.push_back(parseJson(policy));
        }
        return ScriptedResponse::json(compact(Json{{"itemConditionPolicies", policies}}));
    });
}

std::string FakeEbayTaxonomy::tradingCardConditionPolicy(const std::string& categoryID)
{
    const auto value = [](const char* id, const char* name) {
        return Json{{"conditionDescriptorValueId", id}, {"conditionDescriptorValueName", name}};
    };
    // Builds a pick-one descriptor that is REQUIRED; `together` lists the descriptors it must be
    // given with. The default id is not checked against the values, so it has to be one of them.
    const auto selection = [](const char* id, const char* name, const char* help, Json together,
                              const char* defaultValueID, Json values) {
        return Json{{"conditionDescriptorId", id},
                    {"conditionDescriptorName", name},
                    {"conditionDescriptorHelpText", help},
                    {"conditionDescriptorConstraint",
                     {{"applicableToConditionDescriptorIds", std::move(together)},
                      {"cardinality", "SINGLE"},
                      {"defaultConditionDescriptorValueId", defaultValueID},
                      {"mode", "SELECTION_ONLY"},
                      {"usage", "REQUIRED"}}},
                    {"conditionDescriptorValues", std::move(values)}};
    };
    Json grader = selection("27501", "Professional Grader", "Select the professional grader.", {"27502"}, "275010",
                            {value("275010", "Professional Sports Authenticator (PSA)"),
                             value("275011", "Beckett Collectors Club Grading (BCCG)"),
                             value("275013", "Beckett Grading Services (BGS)"),
                             value("275015", "Certified Guaranty Company (CGC)"),
                             value("275016", "Sportscard Guaranty Corporation (SGC)"), value("2750123", "Other")});
    // PSA gives no half grade above 8.5: 9.5 comes from the other graders only.
    Json nineAndAHalf = value("275021", "9.5");
    // Lists the five grader ids above other than 275010. A grader added to that list must be added
    // here too if it may give a 9.5.
    nineAndAHalf["conditionDescriptorValueConstraints"] = {
        {{"applicableToConditionDescriptorId", "27501"},
         {"applicableToConditionDescriptorValueIds", {"275011", "275013", "275015", "275016", "2750123"}}}};
    Json grade = selection("27502", "Grade", "Select the grade.", {"27501"}, "275020",
                           {value("275020", "10"), std::move(nineAndAHalf), value("275022", "9"),
                            value("275023", "8.5"), value("275024", "8"), value("2750219", "Authentic")});
    // Built by hand because free text has no value list or default, and this constraint carries no
    // usage entry.
    Json certification{{"conditionDescriptorId", "27503"},
                       {"conditionDescriptorName", "Certification Number"},
                       {"conditionDescriptorHelpText", "Enter the certification number."},
                       {"conditionDescriptorConstraint",
                        {{"applicableToConditionDescriptorIds", {"27501", "27502"}},
                         {"cardinality", "SINGLE"},
                         {"maxLength", 30},
                         {"mode", "FREE_TEXT"}}}};
    Json nearMint = value("400010", "Near Mint or Better");
    nearMint["conditionDescriptorValueHelpText"] = "Card has no creases, stains or scratches.";
    nearMint["conditionDescriptorValueAdditionalHelpText"] = {"Comparable to a grade of 8 or higher."};
    Json cardCondition = selection(
        "40001", "Card Condition", "Select ungraded condition.", Json::array(), "400010",
        {nearMint, value("400011", "Excellent"), value("400012", "Very Good"), value("400013", "Poor")});
    // Card Condition stands alone, so the key is removed altogether rather than left as the empty
    // array passed above.
    cardCondition["conditionDescriptorConstraint"].erase("applicableToConditionDescriptorIds");
    // The order matters: tradingCardConditionPolicyWithRecommendedGrader reaches the grader by
    // position, as the first descriptor of the first condition.
    const Json policy{{"categoryId", categoryID},
                      {"categoryTreeId", "0"},
                      {"itemConditionRequired", true},
                      {"itemConditions",
                       {{{"conditionId", "2750"},
                         {"conditionDescription", "Graded"},
                         {"conditionHelpText", "Professionally graded and encapsulated."},
                         {"conditionDescriptors", {std::move(grader), std::move(grade), std::move(certification)}}},
                        {{"conditionId", "4000"},
                         {"conditionDescription", "Ungraded"},
                         {"conditionHelpText", "Not professionally graded."},
                         {"conditionDescriptors", {std::move(cardCondition)}}}}}};
    return compact(policy);
}

std::string FakeEbayTaxonomy::tradingCardConditionPolicyWithRecommendedGrader(const std::string& categoryID)
{
    Json policy = parseJson(tradingCardConditionPolicy(categoryID));
    // A reference into policy, so the two edits below change the document that is returned. It
    // points at the grader's constraint; the grade's own constraint stays as it was, still naming
    // 27501.
    Json& grader = policy["itemConditions"][0]["conditionDescriptors"][0]["conditionDescriptorConstraint"];
    grader["usage"] = "RECOMMENDED";
    grader.erase("applicableToConditionDescriptorIds");
    return compact(policy);
}

// Works like setConditionPolicy, with the same filter rules and request-time parsing, but its
// answer is also compressed when the request accepts gzip.
void FakeEbayTaxonomy::setReturnPolicy(const std::string& marketplaceID, const std::string& categoryID,
                                       std::string policyJson)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->returnPolicies[marketplaceID][categoryID] = std::move(policyJson);
    }
    auto state = state_;
    ebay_.addRoute("GET", returnPoliciesPath(marketplaceID), [state, marketplaceID](const RecordedRequest& request) {
        if (!fakeTaxonomyAuthorized(request)) return fakeTaxonomyUnauthorized();
        Json policies = Json::array();
        std::lock_guard lock(state->mutex);
        const auto ids = fakeFilterCategoryIDs(fakeTaxonomyQueryValue(request, "filter"));
        // With "9355" and "1234" stored, the filter "categoryIds:{9355}" gives one policy and no
        // filter gives both, "1234" first.
        for (const auto& [id, policy] : state->returnPolicies[marketplaceID]) {
            if (ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end())
                policies.push_back(parseJson(policy));
        }
        auto answer = ScriptedResponse::json(compact(Json{{"returnPolicies", policies}}));
        const auto accepted = request.header("Accept-Encoding");
        return accepted && text::contains(*accepted, "gzip") ? std::move(answer).gzipped() : answer;
    });
}

} // namespace quendral
