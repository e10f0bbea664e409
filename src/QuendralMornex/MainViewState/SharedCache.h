#pragma once
// A large derived value the main view keeps as a cache (the filtered saved
// drafts, their readiness, the draft queue's cards). Copies share one
// immutable value, so copying the view state that holds it costs a pointer,
// and two caches compare equal when they share it (or are both empty): a
// recomputed cache always reads as changed, without comparing thousands of
// drafts on every edit.

#include <memory>
#include <utility>

namespace quendral {

template <class Value>
class SharedCache {
public:
    SharedCache() = default;
    explicit SharedCache(Value value) : value_(std::make_shared<const Value>(std::move(value))) {}

    const Value& get() const { return value_ ? *value_ : emptyValue(); }
    const Value& operator*() const { return get(); }
    const Value* operator->() const { return &get(); }

    friend bool operator==(const SharedCache& a, const SharedCache& b)
    {
        return a.value_ == b.value_ || (a.get().empty() && b.get().empty());
    }

private:
    static const Value& emptyValue()
    {
        static const Value empty{};
        return empty;
    }

    std::shared_ptr<const Value> value_;
};

} // namespace quendral
