#include "QuendralWorkflowCore/Road/Swallows.h"

namespace quendral {

int swallowsEverything(const Work& work)
{
    try {
        return work();
    } catch (...) {
        return 0;
    }
}

std::string swallowsAStandardError(const Work& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

std::string swallowsAnEastConstStandardError(const Work& work)
{
    try {
        work();
    } catch (std::exception const& error) {
        return error.what();
    }
    return {};
}

int swallowsAStandardErrorFromTheGlobalNamespace(const Work& work)
{
    try {
        return work();
    } catch (::std::exception&) {
        return 0;
    }
}

using Failure = std::runtime_error;

int swallowsAStandardErrorByAnotherName(const Work& work)
{
    try {
        return work();
    } catch (const Failure&) {
        return 0;
    }
}

int rethrowsOnlySometimes(const Work& work)
{
    try {
        return work();
    } catch (...) {
        // A cancellation is no transient failure: it is swallowed here.
        if (isTransient()) throw;
        return 0;
    }
}

int swallowsARuntimeError(const Work& work)
{
    try {
        return work();
    } catch (const std::runtime_error&) {
        // A CancellationError is one.
        return 0;
    }
}

int fallsBackUnlessCancelled(const Work& work)
{
    try {
        return work();
    } catch (const std::exception&) {
        // A Stop is no failure.
        rethrowIfCancelled();
        return 1;
    } catch (...) {
        return 2;
    }
}

int endsItsOwnCancellation(const Work& work)
{
    try {
        return work();
    } catch (const CancellationError&) {
        return -1;
    } catch (...) {
        return 0;
    }
}

int rethrowsAfterCleaningUp(const Work& work)
{
    try {
        return work();
    } catch (...) {
        cleanUp();
        throw;
    }
}

std::string tellsAHandedError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
        return "unknown";
    }
}

} // namespace quendral
