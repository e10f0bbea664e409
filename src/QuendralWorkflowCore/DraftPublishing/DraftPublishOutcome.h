#pragma once
// What one attempt to publish a draft came to. A publish that never started
// (the draft was busy or not publishable) is its own case, so that callers
// count it apart from a failure; a cancellation is a failure whose error is a
// CancellationError, and a create eBay did not confirm one whose error is a
// ListingCreateOutcomeUnknownError, each recognised by its type and never by its text.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"

namespace quendral {

class DraftPublishOutcome {
public:
    enum class Kind { notStarted, published, failed };

    static DraftPublishOutcome notStarted() { return DraftPublishOutcome{}; }
    static DraftPublishOutcome published(EbayDraftUploadResult result);
    /// `error` must hold an exception.
    static DraftPublishOutcome failed(std::exception_ptr error);

    Kind kind() const { return kind_; }
    bool didStart() const { return kind_ != Kind::notStarted; }
    bool wasPublished() const { return kind_ == Kind::published; }
    bool isFailure() const { return kind_ == Kind::failed; }
    /// A failure whose error is a CancellationError.
    bool isCancellation() const { return isCancellation_; }
    /// A failure whose error is a ListingCreateOutcomeUnknownError: the create
    /// was sent and eBay did not say what it did, so the listing may exist.
    bool isOutcomeUnknown() const { return isOutcomeUnknown_; }

    /// The listing eBay created; only for `published`.
    const std::optional<EbayDraftUploadResult>& result() const { return result_; }
    /// The error; only for `failed`.
    const std::exception_ptr& error() const { return error_; }
    /// What happened, in the seller's words (the rule of every failed request
    /// to eBay): a network failure, eBay's trouble or its limit told as such,
    /// eBay's own refusal as eBay worded it, a file error by its reason;
    /// empty unless the publish failed.
    std::string errorDescription() const;

private:
    Kind kind_ = Kind::notStarted;
    std::optional<EbayDraftUploadResult> result_;
    std::exception_ptr error_;
    bool isCancellation_ = false;
    bool isOutcomeUnknown_ = false;
};

/// A post-run draft that could not be saved as a new saved draft before its
/// publish. Its message is the reason the seller sees.
class DraftPoolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quendral
