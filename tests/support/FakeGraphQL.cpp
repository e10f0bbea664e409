#include "FakeGraphQL.h"

#include <cstdint>

namespace quendral::fake_graphql {

namespace {

using FakeGraphQLJson = nlohmann::json;

constexpr int fakeGraphQLDepthLimit = 64;

struct FakeGraphQLToken {
    enum class Kind { name, punctuator, other, end };
    Kind kind = Kind::end;
    std::string text;
};

bool fakeGraphQLNameStart(char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool fakeGraphQLNameContinue(char c) { return fakeGraphQLNameStart(c) || (c >= '0' && c <= '9'); }

/// The document's tokens: names and punctuators; white space, commas and
/// comments are left out, and anything else (a string, a number) is one
/// token of its own that no rule the fake reads accepts.
std::vector<FakeGraphQLToken> fakeGraphQLTokens(std::string_view document)
{
    std::vector<FakeGraphQLToken> tokens;
    std::size_t at = 0;
    while (at < document.size()) {
        const char c = document[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
            ++at;
        } else if (c == '#') {
            while (at < document.size() && document[at] != '\n' && document[at] != '\r') ++at;
        } else if (document.substr(at, 3) == "...") {
            tokens.push_back({FakeGraphQLToken::Kind::punctuator, "..."});
            at += 3;
        } else if (std::string_view("!$&()=:@[]{}|").find(c) != std::string_view::npos) {
            tokens.push_back({FakeGraphQLToken::Kind::punctuator, std::string(1, c)});
            ++at;
        } else if (fakeGraphQLNameStart(c)) {
            const std::size_t start = at;
            while (at < document.size() && fakeGraphQLNameContinue(document[at])) ++at;
            tokens.push_back({FakeGraphQLToken::Kind::name, std::string(document.substr(start, at - start))});
        } else {
            tokens.push_back({FakeGraphQLToken::Kind::other, std::string(1, c)});
            ++at;
        }
    }
    tokens.push_back({FakeGraphQLToken::Kind::end, ""});
    return tokens;
}

class FakeGraphQLParser {
public:
    explicit FakeGraphQLParser(std::string_view document) : tokens_(fakeGraphQLTokens(document)) {}

    std::vector<Operation> operations()
    {
        std::vector<Operation> found;
        while (peek().kind != FakeGraphQLToken::Kind::end) found.push_back(definition());
        if (found.empty()) throw RequestError("Syntax Error: Unexpected <EOF>.");
        return found;
    }

private:
    const FakeGraphQLToken& peek() const { return tokens_[at_]; }
    bool isPunctuator(std::string_view text) const
    {
        return peek().kind == FakeGraphQLToken::Kind::punctuator && peek().text == text;
    }
    [[noreturn]] void unexpected() const
    {
        const FakeGraphQLToken& token = peek();
        if (token.kind == FakeGraphQLToken::Kind::end) throw RequestError("Syntax Error: Unexpected <EOF>.");
        if (token.kind == FakeGraphQLToken::Kind::name)
            throw RequestError("Syntax Error: Unexpected Name \"" + token.text + "\".");
        throw RequestError("Syntax Error: Unexpected \"" + token.text + "\".");
    }
    void expect(std::string_view punctuator)
    {
        if (!isPunctuator(punctuator)) unexpected();
        ++at_;
    }
    std::string name()
    {
        if (peek().kind != FakeGraphQLToken::Kind::name) unexpected();
        return tokens_[at_++].text;
    }
    void refuseUnread() const
    {
        if (isPunctuator("@")) throw RequestError("The fake eBay does not read directives.");
        if (isPunctuator("...")) throw RequestError("The fake eBay does not read fragments.");
    }

    Operation definition()
    {
        Operation operation;
        if (isPunctuator("{")) {
            operation.type = "query";
        } else {
            operation.type = name();
            if (operation.type == "fragment") throw RequestError("The fake eBay does not read fragments.");
            if (operation.type != "query" && operation.type != "mutation" && operation.type != "subscription") {
                --at_;
                unexpected();
            }
            if (peek().kind == FakeGraphQLToken::Kind::name) operation.name = name();
            if (isPunctuator("(")) variableDefinitions(operation);
            refuseUnread();
        }
        operation.selection = selectionSet(1);
        return operation;
    }

    void variableDefinitions(Operation& operation)
    {
        expect("(");
        do {
            expect("$");
            const std::string variable = name();
            expect(":");
            std::string type = typeReference(1);
            if (isPunctuator("=")) throw RequestError("The fake eBay does not read default values.");
            refuseUnread();
            if (!operation.variableTypes.emplace(variable, std::move(type)).second)
                throw RequestError("There can be only one variable named \"$" + variable + "\".");
        } while (!isPunctuator(")"));
        expect(")");
    }

    std::string typeReference(int depth)
    {
        if (depth > fakeGraphQLDepthLimit) throw RequestError("The document is nested too deeply.");
        std::string type;
        if (isPunctuator("[")) {
            expect("[");
            type = "[" + typeReference(depth + 1) + "]";
            expect("]");
        } else {
            type = name();
        }
        if (isPunctuator("!")) {
            expect("!");
            type += "!";
        }
        return type;
    }

    std::vector<Field> selectionSet(int depth)
    {
        if (depth > fakeGraphQLDepthLimit) throw RequestError("The document is nested too deeply.");
        expect("{");
        std::vector<Field> selection;
        do {
            refuseUnread();
            selection.push_back(field(depth));
        } while (!isPunctuator("}"));
        expect("}");
        return selection;
    }

    Field field(int depth)
    {
        Field field;
        field.name = name();
        field.responseKey = field.name;
        if (isPunctuator(":")) {
            expect(":");
            field.name = name();
        }
        if (isPunctuator("(")) {
            expect("(");
            do {
                const std::string argument = name();
                expect(":");
                if (!isPunctuator("$")) throw RequestError("The fake eBay reads arguments given as variables only.");
                expect("$");
                if (!field.arguments.emplace(argument, name()).second)
                    throw RequestError("There can be only one argument named \"" + argument + "\".");
            } while (!isPunctuator(")"));
            expect(")");
        }
        refuseUnread();
        if (isPunctuator("{")) field.selection = selectionSet(depth + 1);
        return field;
    }

    std::vector<FakeGraphQLToken> tokens_;
    std::size_t at_ = 0;
};

bool fakeGraphQLNonNull(std::string_view type) { return !type.empty() && type.back() == '!'; }
std::string fakeGraphQLNullable(std::string_view type)
{
    return std::string(fakeGraphQLNonNull(type) ? type.substr(0, type.size() - 1) : type);
}
bool fakeGraphQLList(std::string_view type) { return !type.empty() && type.front() == '['; }
std::string fakeGraphQLItem(std::string_view listType) { return std::string(listType.substr(1, listType.size() - 2)); }
std::string fakeGraphQLNamed(std::string_view type)
{
    std::string named(type);
    while (!named.empty() && (named.front() == '[')) named.erase(0, 1);
    while (!named.empty() && (named.back() == ']' || named.back() == '!')) named.pop_back();
    return named;
}

/// Whether a variable of type `given` may stand where `wanted` is expected
/// (https://spec.graphql.org/October2021/#sec-All-Variable-Usages-Are-Allowed).
bool fakeGraphQLTypeAllowed(const std::string& given, const std::string& wanted)
{
    if (fakeGraphQLNonNull(wanted)) {
        return fakeGraphQLNonNull(given) &&
               fakeGraphQLTypeAllowed(fakeGraphQLNullable(given), fakeGraphQLNullable(wanted));
    }
    if (fakeGraphQLNonNull(given)) return fakeGraphQLTypeAllowed(fakeGraphQLNullable(given), wanted);
    if (fakeGraphQLList(wanted)) {
        return fakeGraphQLList(given) && fakeGraphQLTypeAllowed(fakeGraphQLItem(given), fakeGraphQLItem(wanted));
    }
    return !fakeGraphQLList(given) && given == wanted;
}

bool fakeGraphQLBuiltInScalar(const std::string& name)
{
    return name == "String" || name == "ID" || name == "Int" || name == "Float" || name == "Boolean";
}

bool fakeGraphQLInputType(const std::string& name, const Schema& schema)
{
    return fakeGraphQLBuiltInScalar(name) || schema.inputs.contains(name) || schema.enums.contains(name) ||
           schema.scalars.contains(name);
}

bool fakeGraphQLKnownType(const std::string& name, const Schema& schema)
{
    return fakeGraphQLInputType(name, schema) || schema.objects.contains(name);
}

struct FakeGraphQLValidation {
    const Operation& operation;
    const Schema& schema;
    std::set<std::string> used;

    std::string operationNamed() const
    {
        return operation.name.empty() ? std::string() : " by operation \"" + operation.name + "\"";
    }

    void arguments(const Field& field, const std::string& type)
    {
        const std::string coordinate = type + "." + field.name;
        const auto declared = schema.arguments.find(coordinate);
        const std::map<std::string, std::string> none;
        const std::map<std::string, std::string>& wanted = declared == schema.arguments.end() ? none : declared->second;
        for (const auto& [argument, variable] : field.arguments) {
            const auto found = wanted.find(argument);
            if (found == wanted.end())
                throw RequestError("Unknown argument \"" + argument + "\" on field \"" + coordinate + "\".");
            const auto variableType = operation.variableTypes.find(variable);
            if (variableType == operation.variableTypes.end())
                throw RequestError("Variable \"$" + variable + "\" is not defined" + operationNamed() + ".");
            if (!fakeGraphQLTypeAllowed(variableType->second, found->second))
                throw RequestError("Variable \"$" + variable + "\" of type \"" + variableType->second +
                                   "\" used in position expecting type \"" + found->second + "\".");
            used.insert(variable);
        }
        for (const auto& [argument, argumentType] : wanted) {
            if (fakeGraphQLNonNull(argumentType) && !field.arguments.contains(argument))
                throw RequestError("Field \"" + field.name + "\" argument \"" + argument + "\" of type \"" +
                                   argumentType + "\" is required, but it was not provided.");
        }
    }

    void selection(const std::vector<Field>& fields, const std::string& type)
    {
        std::map<std::string, std::string> keys;
        for (const Field& field : fields) {
            if (const auto [at, added] = keys.emplace(field.responseKey, field.name);
                !added && at->second != field.name)
                throw RequestError("Fields \"" + field.responseKey + "\" conflict because \"" + at->second +
                                   "\" and \"" + field.name +
                                   "\" are different fields. Use different aliases on the fields to fetch both if "
                                   "this was intentional.");
            if (field.name == "__typename") {
                if (!field.selection.empty() || !field.arguments.empty())
                    throw RequestError("Field \"__typename\" must not have a selection since type \"String!\" has "
                                       "no subfields.");
                continue;
            }
            const auto& declared = schema.objects.at(type);
            const auto found = declared.find(field.name);
            if (found == declared.end())
                throw RequestError("Cannot query field \"" + field.name + "\" on type \"" + type + "\".");
            arguments(field, type);
            const std::string named = fakeGraphQLNamed(found->second);
            const bool leaf = !schema.objects.contains(named);
            if (leaf && !field.selection.empty())
                throw RequestError("Field \"" + field.name + "\" must not have a selection since type \"" +
                                   found->second + "\" has no subfields.");
            if (!leaf && field.selection.empty())
                throw RequestError("Field \"" + field.name + "\" of type \"" + found->second +
                                   "\" must have a selection of subfields. Did you mean \"" + field.name +
                                   " { ... }\"?");
            if (!leaf) selection(field.selection, named);
        }
    }
};

std::string fakeGraphQLValueText(const FakeGraphQLJson& value)
{
    std::string text = value.dump(-1, ' ', false, FakeGraphQLJson::error_handler_t::replace);
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

struct FakeGraphQLCoercion {
    const Schema& schema;
    std::string variable;

    [[noreturn]] void refuse(const FakeGraphQLJson* value, const std::string& path, const std::string& why) const
    {
        std::string message = "Variable \"$" + variable + "\" got invalid value " +
                              (value ? fakeGraphQLValueText(*value) : std::string("undefined"));
        if (path != variable) message += " at \"" + path + "\"";
        throw RequestError(message + "; " + why);
    }

    FakeGraphQLJson named(const FakeGraphQLJson& value, const std::string& type, const std::string& path,
                          int depth) const
    {
        if (const auto input = schema.inputs.find(type); input != schema.inputs.end()) {
            if (!value.is_object()) refuse(&value, path, "Expected type \"" + type + "\" to be an object.");
            FakeGraphQLJson coerced = FakeGraphQLJson::object();
            for (const auto& [member, memberValue] : value.items()) {
                if (!input->second.contains(member))
                    refuse(&value, path, "Field \"" + member + "\" is not defined by type \"" + type + "\".");
            }
            for (const auto& [member, memberType] : input->second) {
                const auto found = value.find(member);
                if (found != value.end()) {
                    coerced[member] = coerce(&*found, memberType, path + "." + member, depth + 1);
                } else if (fakeGraphQLNonNull(memberType)) {
                    refuse(&value, path,
                           "Field \"" + type + "." + member + "\" of required type \"" + memberType +
                               "\" was not provided.");
                }
            }
            return coerced;
        }
        if (const auto values = schema.enums.find(type); values != schema.enums.end()) {
            if (!value.is_string())
                refuse(&value, path,
                       "Enum \"" + type + "\" cannot represent non-string value: " + fakeGraphQLValueText(value) + ".");
            if (!values->second.contains(value.get<std::string>()))
                refuse(&value, path,
                       "Value \"" + value.get<std::string>() + "\" does not exist in \"" + type + "\" enum.");
            return value;
        }
        if (const auto scalar = schema.scalars.find(type); scalar != schema.scalars.end()) {
            if (!scalar->second(value)) refuse(&value, path, "Expected type \"" + type + "\".");
            return value;
        }
        if (type == "String") {
            if (!value.is_string())
                refuse(&value, path, "String cannot represent a non string value: " + fakeGraphQLValueText(value));
            return value;
        }
        if (type == "ID") {
            if (value.is_string()) return value;
            if (value.is_number_integer()) return FakeGraphQLJson(value.dump());
            refuse(&value, path, "ID cannot represent value: " + fakeGraphQLValueText(value));
        }
        if (type == "Boolean") {
            if (!value.is_boolean())
                refuse(&value, path, "Boolean cannot represent a non boolean value: " + fakeGraphQLValueText(value));
            return value;
        }
        if (type == "Int") {
            if (!value.is_number_integer() || value.get<std::int64_t>() < INT32_MIN ||
                value.get<std::int64_t>() > INT32_MAX)
                refuse(&value, path, "Int cannot represent non-integer value: " + fakeGraphQLValueText(value));
            return value;
        }
        if (type == "Float") {
            if (!value.is_number())
                refuse(&value, path, "Float cannot represent non numeric value: " + fakeGraphQLValueText(value));
            return value;
        }
        refuse(&value, path, "Unknown type \"" + type + "\".");
    }

    /// The value (none: absent) coerced to `type`.
    FakeGraphQLJson coerce(const FakeGraphQLJson* value, const std::string& type, const std::string& path,
                           int depth) const
    {
        if (depth > fakeGraphQLDepthLimit) refuse(value, path, "The value is nested too deeply.");
        if (fakeGraphQLNonNull(type)) {
            if (!value || value->is_null()) {
                if (path == variable)
                    throw RequestError("Variable \"$" + variable + "\" of non-null type \"" + type +
                                       "\" must not be null.");
                refuse(value, path, "Expected non-nullable type \"" + type + "\" not to be null.");
            }
            return coerce(value, fakeGraphQLNullable(type), path, depth);
        }
        if (!value || value->is_null()) return nullptr;
        if (fakeGraphQLList(type)) {
            const std::string item = fakeGraphQLItem(type);
            FakeGraphQLJson list = FakeGraphQLJson::array();
            if (!value->is_array()) {
                list.push_back(coerce(value, item, path, depth + 1));
                return list;
            }
            for (std::size_t index = 0; index < value->size(); ++index) {
                list.push_back(coerce(&(*value)[index], item, path + "[" + std::to_string(index) + "]", depth + 1));
            }
            return list;
        }
        return named(*value, type, path, depth);
    }
};

FakeGraphQLJson fakeGraphQLSelectedValue(const FakeGraphQLJson& value, const std::string& type,
                                         const std::vector<Field>& selection, const Schema& schema,
                                         const FieldResolver& resolve)
{
    if (value.is_null()) return nullptr;
    const std::string nullable = fakeGraphQLNullable(type);
    if (fakeGraphQLList(nullable)) {
        FakeGraphQLJson list = FakeGraphQLJson::array();
        const std::string item = fakeGraphQLItem(nullable);
        for (const auto& entry : value)
            list.push_back(fakeGraphQLSelectedValue(entry, item, selection, schema, resolve));
        return list;
    }
    if (!schema.objects.contains(nullable)) return value;
    return selected(value, nullable, selection, schema, resolve);
}

} // namespace

Operation readOperation(std::string_view document, const std::optional<std::string>& operationName)
{
    std::vector<Operation> operations = FakeGraphQLParser(document).operations();
    if (operationName) {
        for (Operation& operation : operations) {
            if (operation.name == *operationName) return std::move(operation);
        }
        throw RequestError("Unknown operation named \"" + *operationName + "\".");
    }
    if (operations.size() > 1) throw RequestError("Must provide operation name if query contains multiple operations.");
    return std::move(operations.front());
}

void validate(const Operation& operation, const Schema& schema)
{
    const std::string root = operation.type == "query" ? "Query" : operation.type == "mutation" ? "Mutation" : "";
    if (root.empty() || !schema.objects.contains(root))
        throw RequestError("Schema is not configured to execute " + operation.type + " operation.");
    for (const auto& [variable, type] : operation.variableTypes) {
        const std::string named = fakeGraphQLNamed(type);
        if (!fakeGraphQLKnownType(named, schema)) throw RequestError("Unknown type \"" + named + "\".");
        if (!fakeGraphQLInputType(named, schema))
            throw RequestError("Variable \"$" + variable + "\" cannot be non-input type \"" + type + "\".");
    }
    FakeGraphQLValidation validation{operation, schema, {}};
    validation.selection(operation.selection, root);
    for (const auto& [variable, type] : operation.variableTypes) {
        if (!validation.used.contains(variable))
            throw RequestError("Variable \"$" + variable + "\" is never used" +
                               (operation.name.empty() ? std::string() : " in operation \"" + operation.name + "\"") +
                               ".");
    }
}

nlohmann::json coercedVariable(const Operation& operation, const std::string& variable, const nlohmann::json& variables,
                               const Schema& schema)
{
    const auto declared = operation.variableTypes.find(variable);
    if (declared == operation.variableTypes.end()) throw RequestError("Variable \"$" + variable + "\" is not defined.");
    const FakeGraphQLJson* value = nullptr;
    if (variables.is_object()) {
        if (const auto found = variables.find(variable); found != variables.end()) value = &*found;
    }
    return FakeGraphQLCoercion{schema, variable}.coerce(value, declared->second, variable, 0);
}

nlohmann::json selected(const nlohmann::json& value, const std::string& type, const std::vector<Field>& selection,
                        const Schema& schema, const FieldResolver& resolve)
{
    FakeGraphQLJson answer = FakeGraphQLJson::object();
    const auto& fields = schema.objects.at(type);
    for (const Field& field : selection) {
        if (field.name == "__typename") {
            answer[field.responseKey] = type;
            continue;
        }
        const std::string& fieldType = fields.at(field.name);
        FakeGraphQLJson fieldValue = nullptr;
        if (value.is_object() && value.contains(field.name)) {
            fieldValue = value.at(field.name);
        } else if (resolve) {
            if (auto resolved = resolve(type, value, field.name)) fieldValue = std::move(*resolved);
        }
        answer[field.responseKey] = fakeGraphQLSelectedValue(fieldValue, fieldType, field.selection, schema, resolve);
    }
    return answer;
}

std::string refusalBody(const std::string& message)
{
    return FakeGraphQLJson{{"errors", FakeGraphQLJson::array({{{"message", message}}})}}.dump(
        -1, ' ', false, FakeGraphQLJson::error_handler_t::replace);
}

} // namespace quendral::fake_graphql
