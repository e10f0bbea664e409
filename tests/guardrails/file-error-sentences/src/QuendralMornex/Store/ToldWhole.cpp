#include "QuendralMornex/Store/ToldWhole.h"

namespace quendral {

// Counted: seven sentences that are a caught error's what() as it is.
void ToldWhole::told()
{
    try {
        save();
    } catch (const std::exception& error) {
        setLastErrorMessage(error.what());
    }
    try {
        remove();
    } catch (const std::exception& error) {
        raiseAlert(deleteFailedTitle, QString::fromStdString(error.what()));
    }
    try {
        run();
    } catch (std::runtime_error const& thrown) {
        description = thrown.what();
    }
    failRun(description);
    try {
        start();
    } catch (const std::exception& error) {
        present(KeyTestResults::failure(error.what()));
    }
    try {
        copy();
    } catch (const std::exception& error) {
        failures.push_back({.rowID = row.rowID, .reason = error.what()});
    }
    try {
        save();
    } catch (...) {
        setLastErrorMessage(errorDescription(std::current_exception()));
    }
}

// Counted: a copy's failure returned as the message.
QString ToldWhole::copy(const QUrl& source, const QUrl& destination) const
{
    try {
        exportCopy(source, destination);
        return {};
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
}

// Not counted.
void ToldWhole::fine()
{
    try {
        save();
    } catch (const std::exception& error) {
        // A log line keeps the whole error.
        log.line(error.what());
        const std::string logged = error.what();
        if (error.what() == expected) return;
        setLastErrorMessage(errorReason(std::current_exception()));
    }
    try {
        copy();
    } catch (const DraftStorageError& error) {
        // The design's error type: its what() is the seller's text.
        setLastErrorMessage(error.what());
        return error.what();
    }
}

} // namespace quendral
