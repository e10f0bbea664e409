#include "QuendralFoundation/ErrorDescription.h"

#include <filesystem>

#include "QuendralFoundation/Files.h"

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

std::string errorReason(const std::exception_ptr& error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const FileError& failure) {
        return failure.plainReason();
    } catch (const std::filesystem::filesystem_error& failure) {
        return failure.code().message();
    } catch (...) {
    }
    return errorDescription(error);
}

bool isFileError(const std::exception_ptr& error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const FileError&) {
        return true;
    } catch (const std::filesystem::filesystem_error&) {
        return true;
    } catch (...) {
    }
    return false;
}

std::string failureSentence(std::string_view whatFailed, const std::exception_ptr& error)
{
    if (isFileError(error)) return std::string(whatFailed) + ": " + errorReason(error);
    return errorReason(error);
}

} // namespace quendral
