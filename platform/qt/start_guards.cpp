// What the Qt backend does while it starts to survive low limits (see start_guards.h). Short of
// address space (ulimit -v), Qt and the C library fail in ways that the program cannot catch: a
// wait without a time limit for a thread that never started, a crash or an abort on an
// allocation that failed. The measures below, and the one malloc arena that the process
// settings ask for (platform/os/posix_process_settings.cpp), keep the program out of them;
// docs/qt_start.md gives what was measured for each and how tests/window/memory_limits.sh
// checks them.

#include "platform/qt/start_guards.h"

#include <QAccessible>
#if PANEL_QT_DBUS
#include <QDBusConnection>
#endif
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/exception.h"
#include "platform/forms/forms.h"
#include "platform/os/process_settings.h"

namespace platform::qt {

namespace {

// The soft limit on open files that the program raises a lower one to, where the hard limit
// allows: what most systems give a program anyway.
constexpr std::uint64_t wanted_open_files = 1024;

// The open files that the window system needs at the least besides those open already (what
// the program inherited among them): the display's and the bus's connections, fontconfig's
// files and the picture, with room to spare, and an event notifier for each thread of Qt's
// pool. With fewer, GLib aborts, or the window waits forever for a thread that could not make
// its event loop.
std::uint64_t needed_open_files() { return 64 + static_cast<std::uint64_t>(QThread::idealThreadCount()); }

// The room that the program's own allocations at start (the picture, its conversion) must
// leave to the window system, which does not survive running out (docs/qt_start.md). It is
// held from start until the window or the error box is shown, as address space only.
constexpr std::size_t window_system_reserve = 16 * 1024 * 1024;

// The address space that making the QApplication takes, with a margin (docs/qt_start.md).
// Short of it, GLib aborts inside Qt's start, or Qt waits without end.
constexpr std::size_t qt_start_room = 24 * 1024 * 1024;

// The line that ends the start when a thread cannot be started. The system gives the same
// answer (EAGAIN) whether the address space ran out (ulimit -v) or the user's processes reached
// their limit (ulimit -u), so the line names both.
constexpr const char* thread_start_failure =
    "A thread could not be started: out of memory, or too many processes (ulimit -u)";

// Ends the program at once with the line on standard output, where a thread of Qt's could not
// be started: Qt would wait for it without end, at the latest when the program ends.
[[noreturn, maybe_unused]] void end_for_a_lost_thread() {
  std::cout << error_box_text(thread_start_failure) << std::endl;
  std::_Exit(1);
}

// Whether this thread watches the threads it starts (thread_start_watch), and whether one of
// them did not start.
thread_local bool watching_thread_starts = false;
thread_local bool thread_start_failed = false;

// While it exists, notes whether a QThread that this thread starts fails to start. Qt tells of
// that only by a message, which QThread::start gives on the starting thread before it returns
// ("QThread::start: Thread creation error (Resource temporarily unavailable)"), and goes on as
// if the thread ran: QThreadPool counts it among its threads and hands it a task that never
// runs, and Qt's D-Bus thread is waited for when the first connection is made. The message
// reaches note_qt_message.
class thread_start_watch {
 public:
  thread_start_watch() {
    watching_thread_starts = true;
    thread_start_failed = false;
  }
  thread_start_watch(const thread_start_watch&) = delete;
  thread_start_watch& operator=(const thread_start_watch&) = delete;
  ~thread_start_watch() { watching_thread_starts = false; }

  // Whether a thread that this thread started since the watch began did not start.
  bool failed() const { return thread_start_failed; }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
// Before Qt 6.6 the raster painter hands large fills and image conversions to Qt's global
// thread pool, which waits without a time limit for a thread it could not start: a window that
// never paints, a program that never ends. So the program starts the pool's threads while it
// starts, keeps them, and stops with an error when they cannot be had (docs/qt_start.md). From
// Qt 6.6 on, the painter has a pool of its own, which this does not reach.

// The pool's threads run only Qt's painting kernels, which need little stack: a small one
// keeps the address space that the threads take small.
constexpr qsizetype painting_thread_stack = 512 * 1024;
// How many threads the pool keeps, at most, instead of one per processor: its fills and
// conversions are bound by memory, not by the processors, and every thread started at
// start-up costs time and address space (docs/qt_start.md).
constexpr int painting_threads = 2;
// What must still be free, besides the stacks of the pool's threads, after a thread with the
// system's default stack has started: what the new threads allocate first (an event loop
// each), with a wide margin.
constexpr std::size_t thread_headroom = 4 * 1024 * 1024;
// How long the pool's threads may take to start; they start in milliseconds, so running out
// of it means that some never will. A thread that Qt could not start ends the start at once
// (thread_start_watch); this bounds the wait for one whose failure Qt did not tell.
constexpr int thread_start_limit_ms = 10000;

// A thread that does nothing, started to show that a thread with the system's default stack
// (as Qt's D-Bus thread has) can be; joined when it goes. Once joined, its stack is kept by the
// C library for the next thread of that size. Throws Exception with thread_start_failure when
// it cannot be started.
class probe_thread {
 public:
  probe_thread() try : thread_([] {}) {
  } catch (const std::exception&) {
    throw Exception(thread_start_failure);
  }
  probe_thread(const probe_thread&) = delete;
  probe_thread& operator=(const probe_thread&) = delete;
  ~probe_thread() { thread_.join(); }

 private:
  std::thread thread_;
};

// Starts every thread of Qt's global pool at once and keeps them from expiring, so that the
// pool never has to start one later. Returns what counts the threads that have started, for
// await_painting_threads; ends the program at once when one of them could not be started.
std::shared_ptr<QSemaphore> start_painting_threads() {
  QThreadPool& pool = *QThreadPool::globalInstance();
  pool.setStackSize(painting_thread_stack);
  pool.setExpiryTimeout(-1);
  const int count = pool.maxThreadCount();
  // Shared with the tasks: a task may still be inside a semaphore when the start has gone on.
  struct rendezvous {
    QSemaphore started;
    QSemaphore go;
  };
  const auto meeting = std::make_shared<rendezvous>();
  // Each task holds its thread until the last one has been handed to the pool, so that no
  // thread is idle for the next task to take: each gets a thread of its own.
  {
    const thread_start_watch watch;
    for (int i = 0; i < count; ++i)
      pool.start([meeting] {
        meeting->started.release();
        meeting->go.acquire();
      });
    // A thread that did not start has lost the task it was given, and the pool would wait for
    // it when the program ends.
    if (watch.failed()) end_for_a_lost_thread();
  }
  meeting->go.release(count);
  return {meeting, &meeting->started};
}

// Waits until every thread that start_painting_threads started runs. Those that failed to
// start have ended the program already; this is the bound for a failure that Qt did not tell.
void await_painting_threads(QSemaphore& started) {
  if (!started.tryAcquire(QThreadPool::globalInstance()->maxThreadCount(), thread_start_limit_ms))
    end_for_a_lost_thread();
}
#endif

#if PANEL_QT_DBUS
// The stack of the thread that looks for the session bus: it only waits for Qt's D-Bus thread.
constexpr qsizetype bus_search_stack = 256 * 1024;
#endif

}  // namespace

void note_qt_message(QtMsgType type, const QString& message) {
  // Every failure of QThread::start is told by a message that starts so: a warning, or with
  // the system's reason a critical message.
  if (watching_thread_starts && (type == QtWarningMsg || type == QtCriticalMsg) &&
      message.startsWith(QLatin1String("QThread::start:")))
    thread_start_failed = true;
}

void ensure_open_files() {
  // Every descriptor open now counts against the limit: a program that inherited many leaves
  // the window system only what is left of it.
  const std::uint64_t needed = os::open_descriptor_count() + needed_open_files();
  const std::uint64_t limit = os::raise_open_file_limit(std::max(wanted_open_files, needed));
  if (limit < needed)
    throw Exception("The limit on open files (" + std::to_string(limit) + ") is too low for the window system, " +
                    "which needs " + std::to_string(needed) + " (ulimit -n)");
}

void ensure_qt_start_room() {
  // Address space only: the allocation is never touched, and given back at once.
  if (!std::unique_ptr<char[]>(new (std::nothrow) char[qt_start_room])) throw EOutOfMemory();
}

void start_qt_threads() {
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
  QThreadPool& pool = *QThreadPool::globalInstance();
  // Lowered before the threads start: the pool starts a thread for a task whenever it has
  // fewer than its maximum, so all of them are started below.
  pool.setMaxThreadCount(std::min(pool.maxThreadCount(), painting_threads));
  const auto pool_stacks =
      static_cast<std::size_t>(pool.maxThreadCount()) * static_cast<std::size_t>(painting_thread_stack);
  // The room for the threads: a thread with the default stack, and the pool's stacks with
  // what the threads allocate first besides.
  std::optional<probe_thread> probe;
  probe.emplace();
  if (!std::unique_ptr<char[]>(new (std::nothrow) char[pool_stacks + thread_headroom])) throw EOutOfMemory();
  // Started before the probe is joined and waited for last, the pool's threads come up while
  // the probe ends and Qt's D-Bus thread starts.
  const std::shared_ptr<QSemaphore> painting_started = start_painting_threads();
  probe.reset();
#endif
#if PANEL_QT_DBUS
  {
    // Asking for a named connection makes Qt's D-Bus thread, which the accessibility bridge
    // needs, now, while there is room for it (the check above), before the start takes more.
    // It takes over the probe's stack, which the C library kept. Should it not start, the
    // first connection would wait for it forever.
    const thread_start_watch watch;
    (void)QDBusConnection(QStringLiteral("panelview"));
    if (watch.failed()) end_for_a_lost_thread();
  }
#endif
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
  await_painting_threads(*painting_started);
#endif
}

std::unique_ptr<char[]> hold_window_system_reserve() {
  std::unique_ptr<char[]> reserve(new (std::nothrow) char[window_system_reserve]);
  if (!reserve) throw EOutOfMemory();
  return reserve;
}

void bus_search::start() {
#if PANEL_QT_DBUS
  // The accessibility bridge connects to the session bus when it starts, and the program
  // waits for that: where no bus is known, D-Bus looks for one by starting a helper, which
  // forks the process. Looked for on a thread of its own, the bus is found while the picture
  // loads; the bridge then finds the connection made. When the thread cannot start, the
  // bridge looks for the bus itself.
  thread_.reset(QThread::create([] { (void)QDBusConnection::sessionBus(); }));
  thread_->setStackSize(bus_search_stack);
  thread_->start();
#endif
}

void bus_search::end() {
  if (thread_) thread_->wait();
  thread_.reset();
}

void start_accessibility(bus_search& search) {
  search.end();
  // The first question to the accessibility bridge starts it; otherwise the first widget
  // with text would.
  (void)QAccessible::isActive();
}

}  // namespace platform::qt
