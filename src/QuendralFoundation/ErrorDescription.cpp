#include "QuendralFoundation/ErrorDescription.h"

namespace quendral {

std::string errorDescription(const std::exception_ptr& error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
    }
    return "An unknown error occurred.";
}

} // namespace quendral
