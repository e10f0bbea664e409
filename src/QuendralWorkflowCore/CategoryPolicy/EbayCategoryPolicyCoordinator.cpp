/*
 * Turns a category's id, path and eBay aspects into one resolved policy. resolvePolicy collects
 * the templates that apply, sorts them by priority, sorts the aspects by relevance, and then maps
 * the templates' field aliases onto the aspect names. Path terms and field names are compared
 * through normalizedListingFieldKey, so both sides of such a comparison must pass through it.
 * Nothing is kept between calls; the template lists hold pointers into a library that must stay
 * alive and unchanged while they are used.
 */
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayCategoryPolicyCoordinator {

namespace {

// The three views of a category path a template rule is tested against.
struct PolicyPathViews {
    // The key of the whole path, top level included.
    std::string full;
    std::string topLevel;
    // The keys of the segments below the top level, run together without a separator. For
    // "Toys\Dolls\Bears" it joins the keys of "Dolls" and "Bears", so a term may also match across
    // the seam.
    std::string descendant;
};

PolicyPathViews policyPathViews(std::string_view categoryPath)
{
    const std::vector<std::string> segments = categoryPathSegments(categoryPath);
    PolicyPathViews views;
    views.full = normalizedListingFieldKey(categoryPath);
    // A blank path has no segments and leaves all three views empty.
    if (!segments.empty()) views.topLevel = normalizedListingFieldKey(segments.front());
    for (std::size_t index = 1; index < segments.size(); ++index)
        views.descendant += normalizedListingFieldKey(segments[index]);
    return views;
}

bool policyTermOccurs(std::string_view term, std::string_view view)
{
    const std::string normalized = normalizedListingFieldKey(term);
    // A plain substring test, so a term "car" also occurs in "cards". The empty check matters
    // because an empty string is found in every view.
    return !normalized.empty() && view.find(normalized) != std::string_view::npos;
}

bool anyPolicyTermOccurs(const std::vector<std::string>& terms, std::string_view view)
{
    // False for an empty list, which is why templateMatches tests `anyPathTerms` for emptiness
    // before asking.
    return std::any_of(terms.begin(), terms.end(),
                       [&](const std::string& term) { return policyTermOccurs(term, view); });
}

// An empty group never holds.
bool everyPolicyTermGroupHolds(const std::vector<std::vector<std::string>>& groups, std::string_view view)
{
    // True when there are no groups at all, so an unused rule does not block a match.
    return std::all_of(groups.begin(), groups.end(),
                       [&](const std::vector<std::string>& group) { return anyPolicyTermOccurs(group, view); });
}

// Ascending policy order: priority, then id in ordinal order.
bool policyTemplateAscends(const EbayCategoryPolicyTemplate* first, const EbayCategoryPolicyTemplate* second)
{
    if (first->priority != second->priority) return first->priority < second->priority;
    return first->id < second->id;
}

bool policyTemplateDescends(const EbayCategoryPolicyTemplate* first, const EbayCategoryPolicyTemplate* second)
{
    // Not the mirror image of policyTemplateAscends, since ids ascend in both. With priorities
    // a=5, b=5 and c=1, ascending gives c, a, b and descending gives a, b, c.
    if (first->priority != second->priority) return first->priority > second->priority;
    return first->id < second->id;
}

bool isRequiredAspect(const EbayCategoryAspectMetadata& aspect)
{
    // Either sign is enough: the flag, or the usage text in any letter case.
    return aspect.aspectRequired || text::uppercased(text::trimmed(aspect.aspectUsage)) == "REQUIRED";
}

int aspectRelevanceClass(const EbayCategoryAspectMetadata& aspect)
{
    // Required is tested first; a lower number sorts earlier in aspectMetadataComesBefore.
    if (isRequiredAspect(aspect)) return 0;
    if (isRecommended(aspect)) return 1;
    return 2;
}

bool isHighRelevanceAspect(const EbayCategoryAspectMetadata& aspect)
{
    // An optional aspect qualifies through at least one counted search; a missing count does not.
    return isRequiredAspect(aspect) || isRecommended(aspect) ||
           (aspect.relevanceSearchCount && *aspect.relevanceSearchCount >= 1);
}

// Joins one list member of all templates in the order given. Repeats stay in, so callers pass the
// result through uniqueStrings, where the earlier template's spelling wins.
template <class Member>
std::vector<std::string> joinedTemplateLists(const std::vector<const EbayCategoryPolicyTemplate*>& templates,
                                             Member member)
{
    std::vector<std::string> joined;
    for (const auto* policyTemplate : templates) {
        const auto& list = policyTemplate->*member;
        joined.insert(joined.end(), list.begin(), list.end());
    }
    return joined;
}

} // namespace

// ---------------------------------------------------------------------------
// The built-in library

EbayCategoryPolicyLibraryDocument fallbackLibrary()
{
    // The only template here, without a match rule or an assignment. resolvePolicy uses it
    // directly when a library yields no template, so it has to be usable on its own.
    EbayCategoryPolicyTemplate universal;
    universal.id = "universal";
    universal.displayName = "Universal eBay listing practice";
    universal.priority = 0;
    universal.archetype = EbayListingArchetype::genericProduct;
    universal.conditionStrategy = EbayCategoryConditionStrategy::standard;
    universal.titleFieldAliases = {"Brand", "Model", "Type", "MPN", "Size", "Color"};
    universal.searchIdentityFieldAliases = {"Brand", "Model", "Type", "MPN"};
    universal.searchVariantFieldAliases = {"Size", "Color", "Material", "Features"};
    universal.descriptionFieldAliases = {"Brand", "Model", "Type", "Material", "Features"};
    // Keeps aspects of these names out of the title and search fields; they can still appear among
    // the description fields and the facts.
    universal.blockedProjectionFieldAliases = {"Condition", "Condition Description", "Description",
                                               "California Prop 65 Warning"};
    universal.instructions = {"Use only facts supported by photos, exact catalog matches, or user-provided values.",
                              "Use live eBay required and recommended item-specific metadata."};

    EbayCategoryPolicyLibraryDocument library;
    library.schemaVersion = 4;
    library.marketplaceID = "ENGLISH";
    library.supportedMarketplaceIDs = defaultSupportedMarketplaceIDs();
    library.templates = {std::move(universal)};
    return library;
}

// ---------------------------------------------------------------------------
// Template matching

std::string normalize(std::string_view text) { return normalizedListingFieldKey(text); }

// A backslash takes precedence over a colon, so "A: B\C" splits into "A: B" and "C". Blank pieces
// are dropped, which means the first segment returned is the first one with text, even after a
// leading separator.
std::vector<std::string> categoryPathSegments(std::string_view categoryPath)
{
    std::string_view separator;
    if (categoryPath.find('\\') != std::string_view::npos) {
        separator = "\\";
    } else if (categoryPath.find(':') != std::string_view::npos) {
        separator = ":";
    }
    std::vector<std::string> segments;
    // Neither separator occurs, so the whole path is one segment; a blank path gives none.
    if (separator.empty()) {
        std::string whole = text::trimmed(categoryPath);
        if (!whole.empty()) segments.push_back(std::move(whole));
        return segments;
    }
    for (const std::string& piece : text::split(categoryPath, separator)) {
        std::string segment = text::trimmed(piece);
        if (!segment.empty()) segments.push_back(std::move(segment));
    }
    return segments;
}

// Tests in a fixed order: exclusions, listed ids, then the path rules, all of which must hold
// together. A template without a rule never matches here and can only apply by assignment or as
// the universal one.
bool templateMatches(const EbayCategoryPolicyTemplate& policyTemplate, std::string_view categoryID,
                     std::string_view categoryPath)
{
    if (!policyTemplate.match) return false;
    const EbayCategoryPolicyTemplateMatch& rule = *policyTemplate.match;
    const PolicyPathViews views = policyPathViews(categoryPath);

    if (anyPolicyTermOccurs(rule.excludedPathTerms, views.full) ||
        anyPolicyTermOccurs(rule.excludedDescendantPathTerms, views.descendant)) {
        // Comes before the id test, so an excluded path wins over a listed id.
        return false;
    }
    // Keeps a blank id in the rule from matching a category without an id. Only the listed ids are
    // trimmed here, so the caller passes its own already trimmed, as resolvePolicy does.
    if (!categoryID.empty()) {
        for (const std::string& listed : rule.categoryIDs) {
            if (text::equalsCaseInsensitive(text::trimmed(listed), categoryID)) return true;
        }
    }
    // With no path rule set, every check below would hold and the template would take every
    // category. A rule of only ids or exclusions therefore ends here unless an id matched.
    if (rule.topLevelCategoryNames.empty() && rule.requiredPathTerms.empty() && rule.anyPathTerms.empty() &&
        rule.requiredAnyPathTermGroups.empty() && rule.requiredDescendantAnyPathTermGroups.empty()) {
        return false;
    }
    // The top level must equal one of the names by key; containing it is not enough, unlike the
    // term rules below.
    if (!rule.topLevelCategoryNames.empty() &&
        std::none_of(rule.topLevelCategoryNames.begin(), rule.topLevelCategoryNames.end(),
                     [&](const std::string& name) { return normalizedListingFieldKey(name) == views.topLevel; })) {
        return false;
    }
    if (!std::all_of(rule.requiredPathTerms.begin(), rule.requiredPathTerms.end(),
                     [&](const std::string& term) { return policyTermOccurs(term, views.full); })) {
        return false;
    }
    if (!rule.anyPathTerms.empty() && !anyPolicyTermOccurs(rule.anyPathTerms, views.full)) return false;
    // Groups are joined by "and", the terms inside one by "or": {{"shoe", "boot"}, {"men"}} needs
    // "men" together with either "shoe" or "boot".
    return everyPolicyTermGroupHolds(rule.requiredAnyPathTermGroups, views.full) &&
           everyPolicyTermGroupHolds(rule.requiredDescendantAnyPathTermGroups, views.descendant);
}

std::vector<EbayCategoryPolicyTemplate> deduplicatedTemplates(const std::vector<EbayCategoryPolicyTemplate>& templates)
{
    std::vector<EbayCategoryPolicyTemplate> kept;
    std::set<std::string> seen;
    for (const auto& policyTemplate : templates) {
        // Ids that differ only in letter case are the same template; the first one is kept and the
        // order is preserved.
        if (seen.insert(text::lowercased(policyTemplate.id)).second) kept.push_back(policyTemplate);
    }
    return kept;
}

// ---------------------------------------------------------------------------
// Resolution

bool isRecommended(const EbayCategoryAspectMetadata& aspect)
{
    // Keeps the two classes apart: a required aspect is not recommended, even when it also carries
    // a date.
    if (isRequiredAspect(aspect)) return false;
    return text::uppercased(text::trimmed(aspect.aspectUsage)) == "RECOMMENDED" ||
           !text::trimmed(aspect.expectedRequiredByDate).empty();
}

// Orders by class, then dated before undated, then the higher search count, then the name. It is a
// strict ordering, as std::stable_sort requires; aspects equal in all four keep their given order.
bool aspectMetadataComesBefore(const EbayCategoryAspectMetadata& first, const EbayCategoryAspectMetadata& second)
{
    const int firstClass = aspectRelevanceClass(first);
    const int secondClass = aspectRelevanceClass(second);
    if (firstClass != secondClass) return firstClass < secondClass;
    const bool firstDated = !first.expectedRequiredByDate.empty();
    const bool secondDated = !second.expectedRequiredByDate.empty();
    if (firstDated != secondDated) return firstDated;
    // A missing count becomes -1 and sorts behind a known zero: 5, 0, none.
    const int firstCount = first.relevanceSearchCount.value_or(-1);
    const int secondCount = second.relevanceSearchCount.value_or(-1);
    if (firstCount != secondCount) return firstCount > secondCount;
    return text::localizedCaseInsensitiveCompare(first.fieldName, second.fieldName) < 0;
}

// Keeps the first spelling of each key, trimmed and in order. Values whose key is empty are
// dropped, even if they hold other characters.
std::vector<std::string> uniqueStrings(const std::vector<std::string>& values)
{
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& value : values) {
        std::string trimmed = text::trimmed(value);
        if (trimmed.empty()) continue;
        std::string normalized = normalizedListingFieldKey(trimmed);
        if (normalized.empty() || !seen.insert(std::move(normalized)).second) continue;
        kept.push_back(std::move(trimmed));
    }
    return kept;
}

std::vector<EbayCategoryPolicySource> uniqueSources(const std::vector<EbayCategoryPolicySource>& sources)
{
    std::vector<EbayCategoryPolicySource> kept;
    std::set<std::string> seen;
    for (const auto& source : sources) {
        std::string url = text::trimmed(source.url);
        // Addresses are compared without regard to case but kept as first written, along with the
        // first one's title.
        if (url.empty() || !seen.insert(text::lowercased(url)).second) continue;
        kept.push_back({text::trimmed(source.title), std::move(url)});
    }
    return kept;
}

// Translates aliases into the names eBay uses for this category. An alias without a matching
// aspect is dropped; with no aspects at all, the aliases themselves are the answer.
std::vector<std::string> resolvedFieldNames(const std::vector<std::string>& aliases,
                                            std::span<const EbayCategoryAspectMetadata> fieldMetadata,
                                            FieldNameLimits limits)
{
    const auto cut = [&](std::vector<std::string> names) {
        // Repeats go before the cut, so they do not use up places. A negative maximum counts as
        // zero.
        std::vector<std::string> unique = uniqueStrings(names);
        if (unique.size() > static_cast<std::size_t>(std::max(limits.maximumCount, 0))) {
            unique.resize(static_cast<std::size_t>(std::max(limits.maximumCount, 0)));
        }
        return unique;
    };
    if (fieldMetadata.empty()) return cut(aliases);

    // Computed once and kept parallel to `fieldMetadata`, so an index found here also picks the
    // aspect.
    std::vector<std::string> aspectForms;
    aspectForms.reserve(fieldMetadata.size());
    for (const auto& aspect : fieldMetadata) aspectForms.push_back(normalizedListingFieldKey(aspect.fieldName));

    std::vector<std::string> added;
    for (const std::string& alias : aliases) {
        const std::string aliasForm = normalizedListingFieldKey(alias);
        if (aliasForm.empty()) continue;
        std::optional<std::size_t> found;
        // The exact pass covers all aspects before any suffix is tried. For the alias "Size" and
        // the aspects "Shoe Size", "Size", a single pass would stop at "Shoe Size"; this one finds
        // "Size".
        for (std::size_t index = 0; index < aspectForms.size() && !found; ++index) {
            if (aspectForms[index] == aliasForm) found = index;
        }
        // An aspect whose name has no letters or digits would end every alias; it names nothing.
        for (std::size_t index = 0; index < aspectForms.size() && !found; ++index) {
            const std::string& form = aspectForms[index];
            // Works in both directions: the alias "Color" finds "Exterior Color", and "Ring Size"
            // finds "Size". The first hit in list order wins, which in resolvePolicy is the most
            // relevant aspect.
            if (!form.empty() && (text::endsWith(form, aliasForm) || text::endsWith(aliasForm, form))) found = index;
        }
        // One aspect may answer several aliases; the final cut removes the repeats.
        if (found) added.push_back(fieldMetadata[*found].fieldName);
    }
    // Added after the alias matches, so these are the first to fall away when the maximum is
    // reached.
    if (limits.appendHighRelevanceFields) {
        for (const auto& aspect : fieldMetadata) {
            if (isHighRelevanceAspect(aspect)) added.push_back(aspect.fieldName);
        }
    }
    return cut(std::move(added));
}

namespace {

using PolicyTemplates = std::vector<const EbayCategoryPolicyTemplate*>;

/// The templates that apply, each once, in the order they were found: the
/// universal one, those its top-level category is assigned, and those whose
/// own match takes the category.
PolicyTemplates matchedPolicyTemplates(const EbayCategoryPolicyLibraryDocument& library, const std::string& categoryID,
                                       const std::string& categoryPath, const std::string& topLevelForm)
{
    std::map<std::string, const EbayCategoryPolicyTemplate*> byID;
    for (const auto& policyTemplate : library.templates) byID.emplace(policyTemplate.id, &policyTemplate);

    PolicyTemplates candidates;
    if (const auto universal = byID.find("universal"); universal != byID.end()) {
        candidates.push_back(universal->second);
    }
    for (const auto& assignment : library.topLevelAssignments) {
        // A category without a top-level name must not match an assignment whose own name
        // normalizes to nothing.
        bool named = !topLevelForm.empty() && normalizedListingFieldKey(assignment.categoryName) == topLevelForm;
        for (const auto& alias : assignment.categoryNameAliases) {
            named = named || (!topLevelForm.empty() && normalizedListingFieldKey(alias) == topLevelForm);
        }
        if (!named) continue;
        for (const auto& id : assignment.templateIDs) {
            // Ids the library does not define are passed over.
            if (const auto found = byID.find(id); found != byID.end()) candidates.push_back(found->second);
        }
        // Only the first assignment that names the top level counts; later ones for the same name
        // are ignored.
        break;
    }
    for (const auto& policyTemplate : library.templates) {
        if (policyTemplate.match && templateMatches(policyTemplate, categoryID, categoryPath)) {
            candidates.push_back(&policyTemplate);
        }
    }

    PolicyTemplates matched;
    std::set<std::string> seenIDs;
    for (const auto* candidate : candidates) {
        // A template can be found both by assignment and by its own match; a second copy would
        // repeat its id in the policy.
        if (seenIDs.insert(text::lowercased(candidate->id)).second) matched.push_back(candidate);
    }
    return matched;
}

/// The aspects no matched template keeps out of the projections.
std::vector<EbayCategoryAspectMetadata> projectablePolicyAspects(const PolicyTemplates& descending,
                                                                 const std::vector<EbayCategoryAspectMetadata>& ordered)
{
    std::set<std::string> blocked;
    for (const auto& alias :
         uniqueStrings(joinedTemplateLists(descending, &EbayCategoryPolicyTemplate::blockedProjectionFieldAliases))) {
        blocked.insert(normalizedListingFieldKey(alias));
    }
    std::vector<EbayCategoryAspectMetadata> projectable;
    for (const auto& aspect : ordered) {
        // Needs an equal key, not the suffix match of resolvedFieldNames: blocking "Condition"
        // leaves "Item Condition" in.
        if (!blocked.contains(normalizedListingFieldKey(aspect.fieldName))) projectable.push_back(aspect);
    }
    return projectable;
}

/// The title, search and description fields, the templates' aliases first.
void resolvePolicyProjectionFields(EbayResolvedCategoryPolicy& policy, const PolicyTemplates& descending,
                                   const std::vector<EbayCategoryAspectMetadata>& ordered)
{
    const std::vector<EbayCategoryAspectMetadata> projectable = projectablePolicyAspects(descending, ordered);
    // Aliases of higher-priority templates come first and so survive the maximum of 14. If no
    // projectable aspect is left, resolvedFieldNames returns the aliases themselves.
    policy.titleFieldNames = resolvedFieldNames(
        uniqueStrings(joinedTemplateLists(descending, &EbayCategoryPolicyTemplate::titleFieldAliases)), projectable,
        {.appendHighRelevanceFields = true, .maximumCount = 14});
    policy.searchIdentityFieldNames = resolvedFieldNames(
        uniqueStrings(joinedTemplateLists(descending, &EbayCategoryPolicyTemplate::searchIdentityFieldAliases)),
        projectable, {.appendHighRelevanceFields = false, .maximumCount = 10});
    policy.searchVariantFieldNames = resolvedFieldNames(
        uniqueStrings(joinedTemplateLists(descending, &EbayCategoryPolicyTemplate::searchVariantFieldAliases)),
        projectable, {.appendHighRelevanceFields = false, .maximumCount = 10});
    // Reads all aspects, not just the projectable ones, so the blocked list has no effect here.
    policy.descriptionFieldNames = resolvedFieldNames(
        uniqueStrings(joinedTemplateLists(descending, &EbayCategoryPolicyTemplate::descriptionFieldAliases)), ordered,
        {.appendHighRelevanceFields = false, .maximumCount = 18});
}

/// The aspects by eBay's usage, and the facts: the required ones, the
/// projections, then the rest.
void resolvePolicyFieldGroups(EbayResolvedCategoryPolicy& policy,
                              const std::vector<EbayCategoryAspectMetadata>& ordered)
{
    std::vector<std::string> required;
    std::vector<std::string> recommended;
    std::vector<std::string> optional;
    // Each aspect goes into exactly one group, and the groups keep the relevance order of
    // `ordered`.
    for (const auto& aspect : ordered) {
        if (isRequiredAspect(aspect)) {
            required.push_back(aspect.fieldName);
        } else if (isRecommended(aspect)) {
            recommended.push_back(aspect.fieldName);
        } else {
            optional.push_back(aspect.fieldName);
        }
    }
    std::vector<std::string> facts = required;
    // uniqueStrings keeps the first occurrence, so this order decides where a field stands: an
    // aspect that is both a title field and optional takes its title place.
    for (const auto* list : {&policy.titleFieldNames, &policy.searchIdentityFieldNames, &policy.searchVariantFieldNames,
                             &recommended, &optional}) {
        facts.insert(facts.end(), list->begin(), list->end());
    }
    policy.factFieldNames = uniqueStrings(facts);
    policy.requiredFieldNames = uniqueStrings(required);
    policy.recommendedFieldNames = uniqueStrings(recommended);
    policy.optionalFieldNames = uniqueStrings(optional);
}

} // namespace

// Always yields a policy, even for a blank id and path, because the built-in library steps in when
// no template applies. The id, path, tree and marketplace are trimmed before use.
EbayResolvedCategoryPolicy resolvePolicy(const EbayCategoryPolicyLibraryDocument& library, const PolicyRequest& request)
{
    const std::string categoryID = text::trimmed(request.categoryID);
    const std::string categoryPath = text::trimmed(request.categoryPath);
    const std::vector<std::string> segments = categoryPathSegments(categoryPath);
    const std::string topLevelName = segments.empty() ? std::string() : segments.front();

    PolicyTemplates matched = matchedPolicyTemplates(library, categoryID, categoryPath,
                                                     normalizedListingFieldKey(topLevelName));
    // Declared at this level because `matched` takes pointers into its templates, which are read
    // until the end of the method.
    const EbayCategoryPolicyLibraryDocument builtIn = matched.empty() ? fallbackLibrary()
                                                                      : EbayCategoryPolicyLibraryDocument{};
    if (matched.empty()) {
        for (const auto& policyTemplate : builtIn.templates) matched.push_back(&policyTemplate);
    }
    std::stable_sort(matched.begin(), matched.end(), policyTemplateAscends);
    // The highest priority decides the archetype and condition strategy; on a tie the id that
    // sorts last wins. back() is valid because the fallback has filled an empty list.
    const EbayCategoryPolicyTemplate& primary = *matched.back();
    PolicyTemplates descending = matched;
    // A separate order for the field aliases, where the strongest template must speak first;
    // `matched` stays ascending for ids, instructions and sources.
    std::stable_sort(descending.begin(), descending.end(), policyTemplateDescends);

    std::vector<EbayCategoryAspectMetadata> ordered(request.fieldMetadata.begin(), request.fieldMetadata.end());
    // Sorted once here, since the suffix matches, the appended fields and the groups all follow
    // this order.
    std::stable_sort(ordered.begin(), ordered.end(), aspectMetadataComesBefore);

    EbayResolvedCategoryPolicy policy;
    policy.schemaVersion = library.schemaVersion;
    const std::string marketplaceID = text::trimmed(request.marketplaceID);
    policy.marketplaceID = marketplaceID.empty() ? library.marketplaceID : marketplaceID;
    policy.categoryTreeID = text::trimmed(request.categoryTreeID);
    policy.categoryID = categoryID;
    policy.categoryPath = categoryPath;
    policy.topLevelCategoryName = topLevelName;
    for (const auto* policyTemplate : matched) policy.templateIDs.push_back(policyTemplate->id);
    policy.archetype = primary.archetype;
    policy.conditionStrategy = primary.conditionStrategy;
    resolvePolicyProjectionFields(policy, descending, ordered);
    // Must run after the projections, because the facts are built from the title and search lists
    // they fill.
    resolvePolicyFieldGroups(policy, ordered);

    // Instructions run from the lowest priority to the highest, and a repeated one keeps its
    // earliest place.
    policy.instructions = uniqueStrings(joinedTemplateLists(matched, &EbayCategoryPolicyTemplate::instructions));
    std::vector<EbayCategoryPolicySource> sources;
    for (const auto* policyTemplate : matched) {
        sources.insert(sources.end(), policyTemplate->sources.begin(), policyTemplate->sources.end());
    }
    policy.sources = uniqueSources(sources);
    return policy;
}

} // namespace quendral::EbayCategoryPolicyCoordinator
