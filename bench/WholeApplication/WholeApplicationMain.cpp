// The whole application's benchmarks share one application object, made as
// main makes it before the first benchmark and deleted as main deletes it
// after the last, so that the web engine shuts down while the process is whole.
// It exits non-zero when any case missed a goal it checks.

#include <benchmark/benchmark.h>

#include <QtQml/qqmlextensionplugin.h>

#include "QuendralFoundation/Images.h"

#include "GoalChecks.h"
#include "RealWindowHarness.h"

Q_IMPORT_QML_PLUGIN(QuendralMornexPlugin)

int main(int argc, char** argv)
{
    // As main does, while this is the only thread.
    quendral::images::prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    quendral::bench::RealWindowHarness::application();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quendral::bench::RealWindowHarness::shutDownApplication();
    // A goal missed fails the run, not only its figure.
    return quendral::bench::reportMissedGoals();
}
