// A legacy shipping card of the draft editor with a 300-service catalog and
// 10 domestic and 10 international services, drawn in an offscreen window.
//
// Targets (optimised build):
// - EditOneCost: at most 16 ms of UI-thread work for one edit (a cost typed
//   into one row): the working copy written, both lists rebuilt from it, the
//   changed rows' bindings re-evaluated and the scene polished.
// - RebuildBothLists: the rebuild alone, for reference.
// - OptionListChange: a new option list (a rate type change): the label
//   lookup is built here, once per list, never per row or per read.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"
#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"
#include "QuendralMornex/Shell/QuendralMornex.h"

Q_IMPORT_QML_PLUGIN(QuendralMornexPlugin)

namespace {

using namespace quendral;
using Details = TradingShippingDetailsSnapshot;

void legacyShippingBenchmarkApplication()
{
    static int argc = 1;
    static char name[] = "QuendralLegacyShippingBenchmarks";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left to the process's end: the scene graph's threads outlive a static's destructor.
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

std::vector<EbayShippingServiceSummary> catalog(bool international, int variant)
{
    std::vector<EbayShippingServiceSummary> services;
    for (int index = 0; index < 300; ++index) {
        EbayShippingServiceSummary service;
        service.serviceCode = (international ? "Intl" : "Dom") + std::to_string(index) + "v" + std::to_string(variant);
        service.description = "Carrier " + std::to_string(index % 40) + " Service " + std::to_string(index);
        service.carrierDescription = "Carrier " + std::to_string(index % 40);
        service.shippingTimeMin = 1 + index % 4;
        service.shippingTimeMax = 3 + index % 6;
        services.push_back(std::move(service));
    }
    return services;
}

struct LegacyCard {
    LegacyCard()
    {
        legacyShippingBenchmarkApplication();
        details = Details{};
        details->shippingType = "Flat";
        details->shipToLocations = {"Europe", "Asia", "CA"};
        for (int index = 0; index < 10; ++index) {
            auto domestic = LegacyShippingWorkingDetails::blankServiceEntry(index + 1);
            domestic.serviceCode = "Dom" + std::to_string(index * 7) + "v0";
            domestic.cost = std::to_string(index) + ".50";
            details->domesticServices.push_back(domestic);
            auto international = LegacyShippingWorkingDetails::blankServiceEntry(index + 1);
            international.serviceCode = "Intl" + std::to_string(index * 11) + "v0";
            international.cost = "12.00";
            international.shipToLocations = {"DE", "JP"};
            details->internationalServices.push_back(international);
        }
        source = std::make_unique<SavedDraftLegacyShippingServiceRows>(
            SavedDraftLegacyShippingServiceRows::WorkingCopy{
                .snapshot = [this] { return snapshot; },
                .legacyShippingDetails = [this] { return details; },
                .storeLegacyShippingDetailsOnly = [this](const std::optional<Details>& stored,
                                                         bool) { details = stored; },
                .storeSnapshot = [this](const ListingEditorSnapshot& stored) { snapshot = stored; },
            },
            ListingEditorSnapshot{});
        domestic = std::make_unique<LegacyShippingServiceRowsModel>(*source, ActiveLegacyShippingServiceScope::domestic,
                                                                    QStringLiteral("DRAFT"));
        international = std::make_unique<LegacyShippingServiceRowsModel>(
            *source, ActiveLegacyShippingServiceScope::international, QStringLiteral("DRAFT"));
        domestic->setServiceOptions(catalog(false, 0));
        international->setServiceOptions(catalog(true, 0));

        engine = std::make_unique<QQmlEngine>();
        QuendralMornexApp::prepareEngine(*engine);
        QQmlComponent component(engine.get());
        component.setData(R"qml(
import QtQuick
import QuendralMornex
Column {
    property LegacyShippingServiceRowsModel domesticRows
    property LegacyShippingServiceRowsModel internationalRows
    width: 760
    spacing: 8
    LegacyShippingServiceRowsList { width: parent.width; rows: domesticRows }
    LegacyShippingServiceRowsList { width: parent.width; rows: internationalRows }
}
)qml",
                          QUrl(QStringLiteral("qrc:/QuendralLegacyShippingBench/Card.qml")));
        if (!component.isReady()) {
            fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::abort();
        }
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"domesticRows", QVariant::fromValue(domestic.get())},
                                                   {"internationalRows", QVariant::fromValue(international.get())}})));
        if (!root) qFatal("%s", qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 1200);
        root->setParentItem(window->contentItem());
        window->show();
        QCoreApplication::processEvents();
    }

    ~LegacyCard()
    {
        root.reset();
        window.reset();
    }

    std::optional<Details> details;
    ListingEditorSnapshot snapshot;
    std::unique_ptr<SavedDraftLegacyShippingServiceRows> source;
    std::unique_ptr<LegacyShippingServiceRowsModel> domestic;
    std::unique_ptr<LegacyShippingServiceRowsModel> international;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
};

void EditOneCost(benchmark::State& state)
{
    LegacyCard card;
    int keystroke = 0;
    for (auto _ : state) {
        card.domestic->setCost(4, QString::number(keystroke++ % 90) + QStringLiteral(".25"));
        // The other list follows the same working copy.
        card.international->refresh();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(EditOneCost)->Unit(benchmark::kMillisecond);

void RebuildBothLists(benchmark::State& state)
{
    LegacyCard card;
    for (auto _ : state) {
        card.domestic->refresh();
        card.international->refresh();
    }
}
BENCHMARK(RebuildBothLists)->Unit(benchmark::kMillisecond);

void OptionListChange(benchmark::State& state)
{
    LegacyCard card;
    int variant = 0;
    for (auto _ : state) {
        card.domestic->setServiceOptions(catalog(false, ++variant % 2));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(OptionListChange)->Unit(benchmark::kMillisecond);

} // namespace
