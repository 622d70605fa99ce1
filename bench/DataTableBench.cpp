// The activity page's table over a long day of 1,000 rows. Goals: republishing the rows with
// one of them changed touches one row widget, and a scroll frame (move, build the rows that
// come into view, paint the viewport into the window's backing store) stays under 4 ms.
//
// Frames are painted at the display scale of QT_SCALE_FACTOR, 2 unless set: run once more
// with QT_SCALE_FACTOR=1 for a standard display.

#include "Components/TableRow.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/DataTable.h"
#include "PaintingMain.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace larkvale;

constexpr int rowCount = 1000;
const QSize viewport(900, 700);

/// A day's stream: sessions with subtitles, minute strips, totals, details and actions,
/// and plain events between them.
std::vector<TableRow> day() {
    std::vector<TableRow> rows;
    const Date start = dateFromUnixSeconds(1'700'000'000);
    for (int i = 0; i < rowCount; ++i) {
        TableRow row;
        row.id = "row-" + std::to_string(i);
        row.timestamp = start - std::chrono::seconds(90 * i);
        row.title = i % 3 == 0 ? "Terminal" : "Firefox";
        row.rowType = i % 5 == 4 ? TableRowType::window : TableRowType::app;
        if (i % 5 != 4) {
            row.subtitle = "Larkvale \u2014 Pull request #" + std::to_string(i);
            row.duration = std::to_string(i % 50 + 1) + "m";
            for (int minute = 0; minute < i % 50 + 1; ++minute) {
                row.activity.emplace_back(row.timestamp + std::chrono::minutes(minute),
                                          (minute * 7 % 10) / 10.0);
            }
            row.totals = std::to_string(i * 13 % 900) + " keys \u00b7 " +
                         std::to_string(i * 7 % 300) + " clicks";
            row.details = {{"Purpose", "Build"}, {"Keystrokes", "1,204"}, {"Clicks", "318"}};
            row.actions = {{"block", "Block \u201cFirefox\u201d", [] {}}};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

struct ShownTable {
    FakeViewEnvironment environment;
    DataTable table{environment};

    ShownTable() {
        table.resize(viewport);
        table.show();
        QApplication::processEvents();
    }
};

void republishOneChangedRow(benchmark::State& state) {
    ShownTable shown;
    auto rows = day();
    shown.table.setRows(rows);
    std::size_t touched = 0;
    std::size_t created = 0;
    int round = 0;
    for (auto _ : state) {
        // A new minute for the newest session: its strip and totals change.
        rows[0].totals = std::to_string(++round) + " keys";
        rows[0].activity.emplace_back(rows[0].timestamp, 0.5);
        shown.table.setRows(rows);
        touched = shown.table.lastUpdate().changed;
        created = shown.table.lastUpdate().created;
    }
    state.counters["touched"] = static_cast<double>(touched);
    state.counters["created"] = static_cast<double>(created);
    state.counters["built"] = static_cast<double>(shown.table.builtRowCount());
}
BENCHMARK(republishOneChangedRow)->Unit(benchmark::kMicrosecond);

// One frame of scrolling: move by `step` points, lay out and build what comes into view,
// paint the viewport. A fresh table each time the end is reached, so the rows are built as
// they scroll in, as on a first pass through the day.
void scrollFrame(benchmark::State& state) {
    const int step = 48;
    const auto rows = day();
    std::unique_ptr<ShownTable> shown;
    for (auto _ : state) {
        if (!shown || shown->table.verticalScrollBar()->value() >=
                          shown->table.verticalScrollBar()->maximum()) {
            state.PauseTiming();
            shown = std::make_unique<ShownTable>();
            shown->table.setRows(rows);
            shown->table.viewport()->repaint();
            state.ResumeTiming();
        }
        QScrollBar* bar = shown->table.verticalScrollBar();
        bar->setValue(bar->value() + step);
        shown->table.viewport()->repaint();
    }
    state.counters["built"] = static_cast<double>(shown->table.builtRowCount());
    state.counters["scale"] = shown->table.devicePixelRatioF();
}
BENCHMARK(scrollFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return larkvale::runWidgetBenchmarks(argc, argv);
}
