#pragma once
// The sentence a caught failure carries for the user.

#include <exception>
#include <string>

namespace quendral {

/// `what()` of a standard exception; "An unknown error occurred." for anything
/// else, an empty pointer included.
std::string errorDescription(const std::exception_ptr& error);

} // namespace quendral
