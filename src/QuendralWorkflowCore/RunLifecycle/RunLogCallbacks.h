#pragma once
// The shapes of the closures a run writes its log through. They are built once
// at run start over one log writer and handed down to every stage, which may
// call them from any thread.

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace quendral {

/// Writes one whole line (or, for a warning, adds one run warning).
using RunLogLineWriter = std::function<void(const std::string& line)>;
/// Masks secrets in a text before it is logged.
using RunLogSanitizer = std::function<std::string(const std::string& text)>;

/// The lines about outside calls. `service` is a short label ("eBay",
/// "OpenAI"), `method` the HTTP method, `address` the request path or address,
/// written unchanged.
using RunEndpointStartLogger =
    std::function<void(const std::string& service, const std::string& method, const std::string& address)>;
/// `statusCode` absent means a success without a known status ("2xx").
using RunEndpointSuccessLogger = std::function<void(const std::string& service, const std::string& method,
                                                    const std::string& address, std::optional<int> statusCode)>;
using RunEndpointSkippedLogger = std::function<void(const std::string& service, const std::string& method,
                                                    const std::string& address, const std::string& reason)>;
using RunEndpointFailureLogger = std::function<void(const std::string& service, const std::string& method,
                                                    const std::string& address, const std::exception& error)>;

/// The optional log callbacks a run hands to its planning and preparation
/// steps; an absent member is skipped.
struct RunLogCallbacks {
    RunLogLineWriter appendLog{};
    RunLogLineWriter appendWarning{};
    RunEndpointStartLogger logEndpointStart{};
    RunEndpointSuccessLogger logEndpointSuccess{};
    RunEndpointSkippedLogger logEndpointSkipped{};
    RunEndpointFailureLogger logEndpointFailure{};
};

} // namespace quendral
