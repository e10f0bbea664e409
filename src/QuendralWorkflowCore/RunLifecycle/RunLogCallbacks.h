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

/// The run log as a row and each of its stages write it. Every member may be
/// empty; the operations skip an empty one, so no stage checks for it.
struct RunLog {
    RunLogLineWriter appendLog{};
    /// Only the field requirements stage writes debug detail.
    RunLogLineWriter appendDebugLog{};
    RunLogSanitizer sanitizeMessage{};
    RunEndpointStartLogger logEndpointStart{};
    RunEndpointSuccessLogger logEndpointSuccess{};
    RunEndpointSkippedLogger logEndpointSkipped{};
    RunEndpointFailureLogger logEndpointFailure{};

    void line(const std::string& text) const
    {
        if (appendLog) appendLog(text);
    }
    void debugLine(const std::string& text) const
    {
        if (appendDebugLog) appendDebugLog(text);
    }
    /// The text with secrets masked; unchanged without a sanitiser.
    std::string sanitized(const std::string& text) const { return sanitizeMessage ? sanitizeMessage(text) : text; }
    void endpointStarted(const std::string& service, const std::string& method, const std::string& address) const
    {
        if (logEndpointStart) logEndpointStart(service, method, address);
    }
    void endpointSucceeded(const std::string& service, const std::string& method, const std::string& address,
                           std::optional<int> statusCode) const
    {
        if (logEndpointSuccess) logEndpointSuccess(service, method, address, statusCode);
    }
    void endpointSkipped(const std::string& service, const std::string& method, const std::string& address,
                         const std::string& reason) const
    {
        if (logEndpointSkipped) logEndpointSkipped(service, method, address, reason);
    }
    void endpointFailed(const std::string& service, const std::string& method, const std::string& address,
                        const std::exception& error) const
    {
        if (logEndpointFailure) logEndpointFailure(service, method, address, error);
    }
};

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
