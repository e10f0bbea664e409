// A row's photos read as a provider request reads them (several at once, for
// a run that a Stop may end), and as the photo library reads their
// thumbnails: within the memory every read shares, on the cores the process
// may use, and ended by a Stop whatever step the read is at.

#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"

#include <gtest/gtest.h>

#include "support/HostilePngs.h"
#include "support/ImageFixtures.h"
#include "support/PhotoReadWatch.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/PhotoReadProbe.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"

namespace quendral {
namespace {

using test_support::PhotoReadWatch;

/// `count` copies of `bytes` in `folder`, as a row of a run holds its photos.
std::vector<Url> rowOf(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes, int count)
{
    std::vector<Url> row;
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path file = folder / (std::to_string(i) + "-" + name);
        files::writeAtomically(file, bytes);
        row.push_back(Url::fromFilePath(file));
    }
    return row;
}

/// Holds the first read that is given its share of the memory all reads
/// share, with that share, until a second read has either waited for its own
/// or been given it beside the first; then gives the Stop and lets the first
/// go. A read tells once that it waits, on the thread that waits, so a read
/// still waiting when the first is given its share (both waited for a read of
/// an earlier road still ending) is a second that waits. A Stop lets the road
/// end before every read under way has left the watch (the held one wakes
/// after it): what the watch keeps lives as long as the last call into it.
class AdmissionGate {
public:
    using Event = photo_read_probe::Event;

    explicit AdmissionGate(CancellationToken stop)
        : state_(std::make_shared<State>(std::move(stop))),
          watch_([state = state_](Event event, std::uint64_t) { state->told(event); })
    {
    }
    ~AdmissionGate()
    {
        const std::lock_guard lock(state_->mutex);
        state_->decided = true;
        state_->decidedChanged.notify_all();
    }
    AdmissionGate(const AdmissionGate&) = delete;
    AdmissionGate& operator=(const AdmissionGate&) = delete;

    bool firstHeld() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->firstHeld;
    }
    bool secondWaited() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->secondWaited;
    }
    bool secondAdmittedBesideTheFirst() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->secondAdmitted;
    }

private:
    struct State {
        explicit State(CancellationToken token) : stop(std::move(token)) {}

        void told(Event event)
        {
            std::unique_lock lock(mutex);
            if (event == Event::waitedForMemory) waiting.insert(std::this_thread::get_id());
            if (event == Event::memoryTaken) waiting.erase(std::this_thread::get_id());
            if (decided) return;
            if (!firstHeld) {
                if (event != Event::memoryTaken) return;
                firstHeld = true;
                if (!waiting.empty()) {
                    decide(secondWaited);
                    return;
                }
                // Bounded only so that a road that reads one photo at a time
                // fails here instead of holding its one reader for ever.
                if (!decidedChanged.wait_for(lock, std::chrono::minutes(2), [this] { return decided; })) {
                    decided = true;
                    stop.cancel();
                }
                return;
            }
            if (event == Event::waitedForMemory) {
                decide(secondWaited);
            } else if (event == Event::memoryTaken) {
                decide(secondAdmitted);
            }
        }
        /// Called with the lock held.
        void decide(bool& outcome)
        {
            outcome = true;
            decided = true;
            stop.cancel();
            decidedChanged.notify_all();
        }

        CancellationToken stop;
        std::mutex mutex;
        std::condition_variable decidedChanged;
        bool firstHeld = false;
        bool secondWaited = false;
        bool secondAdmitted = false;
        bool decided = false;
        std::set<std::thread::id> waiting;
    };

    std::shared_ptr<State> state_;
    photo_read_probe::Watch watch_;
};

// A camera's 48-megapixel HEICs at 10 bits, eight in a row: each decode holds
// more than twice what a phone's 8-bit one does, and is counted so, whether
// the file carries its own thumbnail or not. On the roads a row takes (its
// preparation for a run, several at once, and its thumbnails, two at once, as
// the photo library's cache decodes them) no two such reads are admitted side
// by side: while the first holds its share, the next waits for its own. The
// row's peak that this bounds (within a gigabyte above the floor) is measured
// in bench/ (BM_RowOfEightPhotos), as are the decodes themselves: here the
// row is stopped as soon as the next read has waited.
TEST(ProviderPhotoReadingTest, NoTwoCameraHeicReadsOfARowAreAdmittedSideBySideOnEitherRoad)
{
    ASSERT_GE(VisionInputImagePreparer::photoWorkerCount(8), 2u) << "the row reads several photos at once";
    const test_support::ScratchFolder folder;
    for (const int thumbnailSide : {0, 320}) {
        const std::vector<Url> row = rowOf(folder.path(), std::to_string(thumbnailSide) + ".heic",
                                           test::heicOfOneColour(8064, 6048, 0x3C78B4, 10, thumbnailSide), 8);
        const struct {
            const char* name;
            std::function<void()> read;
        } roads[] = {
            {"a run's preparation",
             [&] { OpenAIExecutionCoordinator::imageContentParts(row, VisionRequestIntent::identifyItem); }},
            {"the photo library's thumbnails",
             [&] {
                 parallel::mapInOrder(row, 2,
                                      [](const Url& photo) { return images::thumbnail(*photo.filePath(), 240).width; });
             }},
        };
        for (const auto& road : roads) {
            // A photo's own thumbnail serves the library's small box: a run
            // reads its main picture as it reads one without.
            if (thumbnailSide > 0 && std::string(road.name) != "a run's preparation") continue;
            SCOPED_TRACE(std::string(road.name) + (thumbnailSide > 0 ? ", the file with its own thumbnail" : ""));
            const CancellationToken stop;
            std::exception_ptr outcome;
            bool firstHeld = false;
            bool secondWaited = false;
            bool secondAdmitted = false;
            {
                const AdmissionGate gate(stop);
                const CancellationScope stopping(stop, CancellationScope::Reach::underWay);
                try {
                    road.read();
                } catch (...) {
                    outcome = std::current_exception();
                }
                firstHeld = gate.firstHeld();
                secondWaited = gate.secondWaited();
                secondAdmitted = gate.secondAdmittedBesideTheFirst();
            }
            ASSERT_TRUE(firstHeld) << "no read was given its share";
            EXPECT_FALSE(secondAdmitted) << "two camera HEICs were admitted side by side";
            EXPECT_TRUE(secondWaited) << "the next read never waited for the first's share";
            ASSERT_TRUE(outcome) << "the row was read to its end";
            EXPECT_THROW(std::rethrow_exception(outcome), CancellationError);
        }
    }
}

// A run's Stop reaches the photo decodes under way (RunAllRows' scope) inside
// the model call's own (LiveRunVisionModel's). A Stop that comes once a PNG's
// rows are in, as its last scaling starts or while it computes, ends the
// preparation as a cancellation before the scaling has made its result: the
// scaling and the JPEG encoding ask the Stop too, on the library's road
// (a box less than twice as small) and on the reduced one.
TEST(ProviderPhotoReadingTest, AStopDuringAPngsScalingEndsItsPreparation)
{
    const test_support::ScratchFolder folder;
    const struct {
        const char* name;
        Bytes png;
        std::uint64_t resultPixels;
    } photos[] = {
        {"rgb-4000x3000.png", test::pngOfZeros(4000, 3000, 2, 8, false), std::uint64_t{2048} * 1536},
        {"rgba-6000x4000.png", test::pngOfZeros(6000, 4000, 6, 8, false), std::uint64_t{2048} * 1365},
    };
    for (const auto& photo : photos) {
        for (const PhotoReadWatch::Event stopAt : {PhotoReadWatch::Event::scaling, PhotoReadWatch::Event::evaluated}) {
            SCOPED_TRACE(std::string(photo.name) +
                         (stopAt == PhotoReadWatch::Event::scaling ? " as its scaling starts" : " while it scales"));
            const std::vector<Url> row = rowOf(folder.path(), photo.name, photo.png, 1);
            const CancellationToken stop;
            const CancellationToken call;
            const PhotoReadWatch watch(
                stop, [stopAt](PhotoReadWatch::Event event, std::uint64_t, std::uint64_t) { return event == stopAt; });
            std::exception_ptr outcome;
            {
                const CancellationScope stopping(stop, CancellationScope::Reach::underWay);
                const CancellationScope decoding(call);
                try {
                    OpenAIExecutionCoordinator::imageContentParts(row, VisionRequestIntent::identifyItem);
                } catch (...) {
                    outcome = std::current_exception();
                }
            }
            ASSERT_TRUE(watch.stopped()) << "the Stop must come during the scaling";
            ASSERT_TRUE(outcome) << "the preparation ran to its end";
            EXPECT_THROW(std::rethrow_exception(outcome), CancellationError);
            EXPECT_LT(watch.mostPixelsEvaluated(), photo.resultPixels);
            // The library's reader hands its scaling the rows as they come: a block or two more.
            EXPECT_LE(watch.inflatedAfterTheStop(), std::uint64_t{1} << 20);
        }
    }
}

/// Holds every photo read at a step (as it begins, as it starts to compute
/// its pixels) until the test lets it go, and tells the test when the read
/// it started has ended. What the held reads wait on outlives this: a read
/// let go may still be leaving the watch.
class ReadsHeldAt {
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool ended = false;
        bool letGo = false;
    };

public:
    explicit ReadsHeldAt(photo_read_probe::Event step)
        : state_(std::make_shared<State>()),
          watch_([state = state_, step](photo_read_probe::Event event, std::uint64_t) {
              if (event != step) return;
              std::unique_lock lock(state->mutex);
              state->reached = true;
              state->changed.notify_all();
              state->changed.wait(lock, [&state] { return state->letGo; });
          })
    {
    }
    ~ReadsHeldAt() { letGo(); }
    bool waitForTheStep()
    {
        return waitFor([this] { return state_->reached; });
    }
    bool waitForTheReadsEnd()
    {
        return waitFor([this] { return state_->ended; });
    }
    void tellTheReadEnded()
    {
        const std::lock_guard lock(state_->mutex);
        state_->ended = true;
        state_->changed.notify_all();
    }
    void letGo()
    {
        const std::lock_guard lock(state_->mutex);
        state_->letGo = true;
        state_->changed.notify_all();
    }

private:
    template <class Condition>
    bool waitFor(Condition condition)
    {
        // Far beyond any read here: only a read that cannot end meets it.
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::seconds(30), condition);
    }
    std::shared_ptr<State> state_;
    photo_read_probe::Watch watch_;
};

// A WebP's and a HEIC's library decodes the whole picture in one call, which
// nothing can end once it has begun, and a HEIC's headers take tens of
// milliseconds each to read. A run's Stop that comes while such a read is at
// any step ends the read at once, on a run's preparation and on the photo
// library's thumbnails, from a file and from bytes: the test holds the read
// at the step (as it begins, as it computes its pixels) until the read has
// ended, so that the read cannot have ended because the step did.
TEST(ProviderPhotoReadingTest, AStopEndsAWebpsOrAHeicsReadWhileItsLibraryStillReadsIt)
{
    const test_support::ScratchFolder folder;
    enum class Road { preparation, thumbnailOfAFile, thumbnailJpegOfBytes };
    const struct {
        const char* what;
        const char* name;
        Bytes bytes;
        Road road;
    } reads[] = {
        {"a WebP's thumbnail from its file", "webp.webp", test::webpFixture(), Road::thumbnailOfAFile},
        {"a WebP's thumbnail from its bytes", "webp.webp", test::webpFixture(), Road::thumbnailJpegOfBytes},
        {"a HEIC in a run's preparation", "heic.heic", test::heicOfOneColour(640, 480, 0x3C78B4, 8), Road::preparation},
        {"a HEIC's thumbnail from its file", "heic.heic", test::heicOfOneColour(640, 480, 0x3C78B4, 8),
         Road::thumbnailOfAFile},
        {"a HEIC's own thumbnail from its bytes", "heic.heic", test::heicOfOneColour(640, 480, 0x3C78B4, 8, 160),
         Road::thumbnailJpegOfBytes},
    };
    for (const auto& read : reads) {
        for (const auto step : {photo_read_probe::Event::readStarted, photo_read_probe::Event::scaling}) {
            SCOPED_TRACE(std::string(read.what) +
                         (step == photo_read_probe::Event::readStarted ? ", as it begins" : ", as it computes"));
            const std::vector<Url> row = rowOf(folder.path(), read.name, read.bytes, 1);
            ReadsHeldAt held(step);
            const CancellationToken stop;
            std::exception_ptr outcome;
            std::thread reader([&] {
                {
                    const CancellationScope stopping(stop, CancellationScope::Reach::underWay);
                    // The caller's bytes go as the read ends, while its decode may still run.
                    const Bytes bytes = read.bytes;
                    try {
                        switch (read.road) {
                        case Road::preparation:
                            OpenAIExecutionCoordinator::imageContentParts(row, VisionRequestIntent::identifyItem);
                            break;
                        case Road::thumbnailOfAFile: images::thumbnail(*row.front().filePath(), 240); break;
                        case Road::thumbnailJpegOfBytes: images::thumbnailJpeg(bytes, 240, 0.8); break;
                        }
                    } catch (...) {
                        outcome = std::current_exception();
                    }
                }
                held.tellTheReadEnded();
            });
            ASSERT_TRUE(held.waitForTheStep()) << "the read never came to the step";
            stop.cancel();
            const bool endedWhileHeld = held.waitForTheReadsEnd();
            held.letGo();
            reader.join();
            EXPECT_TRUE(endedWhileHeld) << "the read waited for its library to end the step";
            ASSERT_TRUE(outcome) << "the read ran to its end";
            EXPECT_THROW(std::rethrow_exception(outcome), CancellationError);
        }
    }
}

// A process may use fewer cores than the machine has (`taskset`, a
// container): a row's photos are read on no more threads than the cores it
// may use, so that the image library's own workers are not piled on top.
TEST(ProviderPhotoReadingTest, ARowIsReadOnTheCoresTheProcessMayUse)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    const auto cores = static_cast<std::size_t>(CPU_COUNT(&two));
    const test_support::ScratchFolder folder;
    RgbaImage picture{3000, 2000, std::vector<std::uint8_t>(std::size_t{3000} * 2000 * 4, 128)};
    const std::vector<Url> row = rowOf(folder.path(), "photo.jpg", images::encodeJpeg(picture, 0.9), 8);
    const PhotoReadWatch watch;
    std::size_t workers = 0;
    std::size_t parts = 0;
    std::thread narrowed([&] {
        // Threads inherit the affinity of the thread that starts them, as a process's do.
        ASSERT_EQ(::pthread_setaffinity_np(::pthread_self(), sizeof(two), &two), 0);
        workers = VisionInputImagePreparer::photoWorkerCount(row.size());
        parts = OpenAIExecutionCoordinator::imageContentParts(row, VisionRequestIntent::identifyItem).size();
    });
    narrowed.join();
    EXPECT_EQ(parts, 8u);
    EXPECT_EQ(workers, cores);
    EXPECT_LE(watch.readingThreads().size(), cores);
}

} // namespace
} // namespace quendral
