#pragma once
// What a GraphQL service does with a request before and after its resolvers,
// for the fakes of eBay's GraphQL services: the operation read from the
// document, checked against the service's schema (fields, arguments and the
// variables they use), the variables coerced to their input types, and the
// answer cut to what the operation selects. A request GraphQL refuses is
// refused as GraphQL does, at the answer's top: {"errors": [{"message": ...}]}
// with no "data" (https://spec.graphql.org/October2021/#sec-Response-Format,
// "If an error was raised before execution begins, the data entry should not
// be present in the result"). The messages follow the reference
// implementation's wording (graphql-js), as eBay documents none of its own.
//
// The fake reads operations, aliases, variables and nested selections; it
// refuses fragments, directives, literal arguments and default values with a
// message that says so, which no client of these fakes sends.
//
//   const auto operation = fake_graphql::readOperation(query, operationName);
//   fake_graphql::validate(operation, schema);
//   const Json input = fake_graphql::coercedVariable(operation, "input", variables, schema);

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quendral::fake_graphql {

/// A request GraphQL refuses before execution; `what()` is the error's message.
class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One selected field: its key in the answer, its name, the variables its
/// arguments name, and what it selects of its value.
struct Field {
    std::string responseKey;
    std::string name;
    /// Argument name to the variable it is given ("input" -> "input" for `input: $input`).
    std::map<std::string, std::string> arguments;
    std::vector<Field> selection;
};

struct Operation {
    /// "query" or "mutation".
    std::string type;
    std::string name;
    /// Variable name (without "$") to its declared type ("StartListingPreviewsCreationInput!").
    std::map<std::string, std::string> variableTypes;
    std::vector<Field> selection;
};

/// The service's types, as its schema declares them.
struct Schema {
    /// Object type to field to the field's type ("[Category!]!", "String"); the
    /// root types are "Query" and "Mutation".
    std::map<std::string, std::map<std::string, std::string>> objects;
    /// Field ("Mutation.startListingPreviewsCreation") to argument to its type.
    std::map<std::string, std::map<std::string, std::string>> arguments;
    /// Input object type to field to the field's type.
    std::map<std::string, std::map<std::string, std::string>> inputs;
    /// Enum type to its values.
    std::map<std::string, std::set<std::string>> enums;
    /// Custom scalar to whether a value is one ("HttpOrHttpsUrl"); String, ID,
    /// Int and Boolean are built in.
    std::map<std::string, std::function<bool(const nlohmann::json&)>> scalars;
};

/// The operation the request runs, from its document and operation name.
/// Throws RequestError for a document that does not parse.
Operation readOperation(std::string_view document, const std::optional<std::string>& operationName);

/// The operation checked against the schema: every field, its arguments and
/// their variables, every variable's use and its declared type. Throws
/// RequestError.
void validate(const Operation& operation, const Schema& schema);

/// The variable's value coerced to its declared type (a single value where a
/// list is wanted becomes a list of one). Throws RequestError naming the
/// place of the first value the type refuses.
nlohmann::json coercedVariable(const Operation& operation, const std::string& variable, const nlohmann::json& variables,
                               const Schema& schema);

/// Gives the value of a field the value does not hold itself (a relation the
/// fake works out when it is selected); none gives null.
using FieldResolver = std::function<std::optional<nlohmann::json>(const std::string& type, const nlohmann::json& value,
                                                                  const std::string& field)>;

/// The value of type `type` with only what `selection` asks, under the answer's keys.
nlohmann::json selected(const nlohmann::json& value, const std::string& type, const std::vector<Field>& selection,
                        const Schema& schema, const FieldResolver& resolve = {});

/// The answer to a refused request: {"errors": [{"message": message}]}.
std::string refusalBody(const std::string& message);

} // namespace quendral::fake_graphql
