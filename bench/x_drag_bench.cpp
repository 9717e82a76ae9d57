// SPDX-License-Identifier: GPL-3.0-or-later
// One mouse move over the editor's grid under a real X server, the moves sent through the
// server itself (XTest), as a pointer would: the program's CPU time per move and the server's,
// against moves over an image that no handler takes. The benchmark starts an X server of its
// own, so that the server's time is the moves' and nothing else's. X_DRAG_ONLY=empty, cell or
// painting runs that kind alone, to see it without the others' after-effects.
#include <benchmark/benchmark.h>
#include <time.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/by_turns.h"
#include "bench/support/cpu_time.h"
#include "bench/support/open_editor.h"
#include "bench/support/private_x_server.h"
#include "bench/support/run_benchmarks.h"
#include "platform/ui/application.h"
#include "platform/ui/control_impl.h"
#include "tests/support/grid_stroke.h"
#include "tests/support/ui/test_driver.h"

namespace {

pid_t serverPid = 0;

long long ProgramCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Counts the mouse events a widget gets, so that a move can be waited for.
class MouseCounter : public QObject {
  public:
    explicit MouseCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~MouseCounter() override {
        if (widget_ != nullptr) {
            widget_->removeEventFilter(this);
        }
    }
    int Count() const { return count_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A press soon after the last one at the same place comes as a double click.
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
            type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) {
            ++count_;
        }
        return false;
    }

  private:
    QPointer<QWidget> widget_;
    int count_ = 0;
};

// Input through the X server on the program's own connection, which also makes sure the
// server has done everything the program asked of it.
class ServerInput {
  public:
    ServerInput() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 != nullptr ? x11->connection() : nullptr;
        if (connection_ != nullptr) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        }
    }
    bool Usable() const { return connection_ != nullptr; }
    void MoveTo(QPoint at) { Send(XCB_MOTION_NOTIFY, 0, at); }
    void Press() { Send(XCB_BUTTON_PRESS, 1, {}); }
    void Release() { Send(XCB_BUTTON_RELEASE, 1, {}); }
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

  private:
    void Send(std::uint8_t type, std::uint8_t detail, QPoint at) {
        xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME,
                            type == XCB_MOTION_NOTIFY ? root_ : XCB_NONE,
                            static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
                            0);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
};

// The editor open under the pointer of the private server; the window manager's activation
// comes through the server, so the wait is for that event.
OpenEditor OpenedEditor() {
    return OpenEditor([](TForm& form) {
        form.Show();
        const bool active = QTest::qWaitFor([&form] { return ui_test::IsActive(form); }, 10000);
        ui_test::ProcessEvents();
        return active;
    });
}

// Sends input to a widget and waits until the widget has had it and the program and the server
// have done all it brought about, the repaint included. The waits are on events only.
class Driver {
  public:
    explicit Driver(QWidget* widget) : widget_(widget), counter_(widget) {
        // Wakes the wait now and then, so that a lost event ends the benchmark, not the run.
        wake_.start(100);
    }
    bool MoveTo(QPoint at) {
        return Do([&] { input_.MoveTo(widget_->mapToGlobal(at)); });
    }
    bool Press() {
        return Do([&] { input_.Press(); });
    }
    bool Release() {
        return Do([&] { input_.Release(); });
    }
    bool Usable() const { return input_.Usable(); }

  private:
    template <class F>
    bool Do(F&& send) {
        const int expected = counter_.Count() + 1;
        send();
        const QDeadlineTimer deadline(5000);
        while (counter_.Count() < expected) {
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
        input_.Sync();
        return true;
    }

    QWidget* widget_;
    MouseCounter counter_;
    ServerInput input_;
    QTimer wake_;
};

// CPU time of the program and of the server over one batch of moves.
struct TCost {
    double program = 0;  // nanoseconds
    double server = 0;
};

class CostMeter {
  public:
    void Start() {
        program_ = ProgramCpuNanoseconds();
        server_ = ProcessCpuNanoseconds(serverPid);
    }
    TCost Stop() const {
        return {static_cast<double>(ProgramCpuNanoseconds() - program_),
                static_cast<double>(ProcessCpuNanoseconds(serverPid) - server_)};
    }

  private:
    long long program_ = 0;
    long long server_ = 0;
};

constexpr int kBatch = 63;

// A stroke of 63 moves with the button held, each entering a cell the drag paints (as in the
// in-process benchmark); the press that starts it and the release are not counted.
bool PaintingStroke(Driver& driver, TCost& cost) {
    static const auto stroke = Stroke();
    const auto [c0, r0] = stroke[0];
    if (!driver.MoveTo({CellX(c0) + 1, CellY(r0)}) || !driver.MoveTo({CellX(c0), CellY(r0)}) ||
        !driver.Press()) {
        return false;
    }
    CostMeter meter;
    meter.Start();
    for (int k = 1; k <= kBatch; ++k) {
        const auto [c, r] = stroke[static_cast<std::size_t>(k)];
        if (!driver.MoveTo({CellX(c), CellY(r)})) {
            return false;
        }
    }
    cost = meter.Stop();
    return driver.Release();
}

// 63 moves with the button held between two neighbouring points: within one cell of the grid,
// or over the sample, which no handler takes.
bool DragWithin(Driver& driver, QPoint at, TCost& cost) {
    if (!driver.MoveTo(at) || !driver.Press()) {
        return false;
    }
    CostMeter meter;
    meter.Start();
    for (int k = 1; k <= kBatch; ++k) {
        if (!driver.MoveTo(at + QPoint(k % 2, 0))) {
            return false;
        }
    }
    cost = meter.Stop();
    return driver.Release();
}

enum { kEmpty, kWithinCell, kPainting, kKinds };
constexpr const char* kKindNames[kKinds] = {"empty", "cell", "painting"};

// The kinds the run measures: all three, or the one X_DRAG_ONLY names.
std::vector<int> MeasuredKinds() {
    const char* only = std::getenv("X_DRAG_ONLY");
    std::vector<int> kinds;
    for (int k = 0; k < kKinds; ++k) {
        if (only == nullptr || *only == '\0' || std::string(only) == kKindNames[k]) {
            kinds.push_back(k);
        }
    }
    return kinds;
}

// Each iteration moves over the image without a handler, within a cell and painting cells, the
// one that goes first moving round, so that all three see the same machine. The iteration's
// time is the program's for the painting batch; the counters are per move, the ratios medians
// of the ratios within each iteration.
void BM_XDragMoves(benchmark::State& state) {
    const std::vector<int> kinds = MeasuredKinds();
    if (kinds.empty()) {
        state.SkipWithError("X_DRAG_ONLY names no kind");
        return;
    }
    const OpenEditor editor = OpenedEditor();
    if (!editor.Shown(state)) {
        return;
    }
    Driver sample(editor.Sample().Impl().Widget());  // no mouse handler
    Driver grid(editor.Grid().Impl().Widget());
    std::vector<TCost> costs[kKinds];
    std::size_t first = 0;
    for (auto _ : state) {
        TCost round[kKinds];
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const int which = kinds[(first + k) % kinds.size()];
            const bool arrived = which == kEmpty ? DragWithin(sample, {40, 40}, round[which])
                                 : which == kWithinCell
                                     ? DragWithin(grid, {CellX(3), CellY(3)}, round[which])
                                     : PaintingStroke(grid, round[which]);
            if (!arrived) {
                state.SkipWithError("input did not arrive");
                return;
            }
        }
        first = (first + 1) % kinds.size();
        for (const int k : kinds) {
            costs[k].push_back(round[k]);
        }
        state.SetIterationTime(round[kinds.size() == 1 ? kinds[0] : kPainting].program / 1e9);
    }
    const auto column = [&](int kind, double TCost::*part) {
        std::vector<double> values;
        for (const TCost& cost : costs[kind]) {
            values.push_back(cost.*part / kBatch / 1e3);
        }
        return values;
    };
    for (const int k : kinds) {
        state.counters[std::string(kKindNames[k]) + "_us"] = Median(column(k, &TCost::program));
        state.counters[std::string(kKindNames[k]) + "_xserver_us"] =
            Median(column(k, &TCost::server));
    }
    if (kinds.size() == kKinds) {
        state.counters["painting_empty"] =
            MedianRatio(column(kPainting, &TCost::program), column(kEmpty, &TCost::program));
        state.counters["cell_empty"] =
            MedianRatio(column(kWithinCell, &TCost::program), column(kEmpty, &TCost::program));
    }
}

}  // namespace

int main(int argc, char** argv) {
    PrivateXServer server("1024x768x24");
    if (!server.Running()) {
        std::fprintf(stderr, "x_drag_bench: Xvfb did not start\n");
        return 1;
    }
    serverPid = server.Pid();
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    TApplication application(argc, argv);
    application.SetMessageSink([](const TMessageRecord& message) {
        std::fprintf(stderr, "unexpected message box: %s\n", message.Text.c_str());
        std::exit(1);
    });
    benchmark::RegisterBenchmark("BM_XDragMoves", BM_XDragMoves)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(40);
    return RunBenchmarks(argc, argv);
}
