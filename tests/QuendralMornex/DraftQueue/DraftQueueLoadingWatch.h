#pragma once
// The Draft Builder run of the draft queue's window tests, watched on screen:
// it starts the run and waits for its end and the queue's preparation, having
// seen the detail column say "Draft Queue Is Loading" meanwhile, or the
// queue's view still being made in steps then (nothing of it shows yet).

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>

#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral::test_support {

/// False when the run or the queue did not finish in a minute, or the loading state was never shown.
inline bool runUntilTheQueueHasLoaded(testing_support::QuickScene& scene, ContentView& view, AppStore& store)
{
    const DraftQueueWorkspace& queue = *view.draftQueueWorkspace();
    bool sawLoading = false;
    const auto look = [&] {
        if (queue.detailState() != DraftQueueWorkspace::DetailState::Hydrating) return;
        QObject* empty = testing_support::findMadeObject(scene.window(), QStringLiteral("postRunDetailEmptyState"));
        sawLoading = sawLoading || !empty ||
                     empty->property("title").toString() == QStringLiteral("Draft Queue Is Loading");
    };
    // Looked at on each change of the queue as well as between the waits'
    // turns: a short preparation can begin and end within one turn of a
    // loaded machine's event loop.
    const QMetaObject::Connection watching = QObject::connect(&queue, &DraftQueueWorkspace::changed, &queue, look);
    store.runs()->runAllRows();
    const bool loaded = scene.waitUntil(
        [&] {
            look();
            return DraftQueueRun::runFinished(store) && !view.viewState().draftsState().isHydratingPostRunDraftPool &&
                   sawLoading;
        },
        std::chrono::seconds(60));
    QObject::disconnect(watching);
    return loaded;
}

} // namespace quendral::test_support
