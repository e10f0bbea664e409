#pragma once
// Catching the error a call under test throws, so that a test can look at it.

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace quendral::test {

/// The error of type `Error` that `call` throws; a test failure (and a
/// default-built error is impossible, so it throws) when it throws nothing or
/// something else.
template <class Error, class Call>
Error thrownBy(Call&& call)
{
    try {
        call();
    } catch (const Error& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "threw another error: " << other.what();
        throw;
    }
    ADD_FAILURE() << "threw nothing";
    throw std::logic_error("expected an error");
}

} // namespace quendral::test
