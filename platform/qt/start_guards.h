#pragma once
// What the Qt backend does while it starts so that the program survives low limits on open
// files and on address space, where Qt and the C library would otherwise hang, crash or abort:
// it raises the limit on open files, checks that Qt has room to start, starts Qt's threads
// before the program needs them, holds address space back for the window system and looks for
// the session bus early. QtApplication::start calls them in the order that
// docs/qt_start.md explains, with what each one protects against.

#include <memory>

#include <QString>
#include <QThread>
#include <QtGlobal>

namespace platform::qt {

// Raises the limit on open files so that it holds the descriptors open already and what the
// window system needs besides; throws Exception with a line that says why when even the hard
// limit leaves too few.
void ensure_open_files();

// Throws EOutOfMemory when the address space that making the QApplication takes is not free.
void ensure_qt_start_room();

// Starts the threads that Qt would otherwise start on first use, and Qt's D-Bus thread; throws
// EOutOfMemory or Exception when there is no room for them, and ends the program at once with
// a line on standard output when one of them could not be started after all. Called once the
// QApplication exists.
void start_qt_threads();

// Hands a message of Qt's to the start's guards, which learn from Qt's warnings that a thread
// they started did not start; the Qt backend's message handler calls it with every message.
void note_qt_message(QtMsgType type, const QString& message);

// The address space held back for the window system until the window or the error box is
// shown, never touched; throws EOutOfMemory when it cannot be had.
std::unique_ptr<char[]> hold_window_system_reserve();

// The search for the session bus on a thread of its own, so that the bus is found while the
// start goes on and the accessibility bridge then finds the connection made.
class bus_search {
 public:
  bus_search() = default;
  bus_search(const bus_search&) = delete;
  bus_search& operator=(const bus_search&) = delete;
  ~bus_search() { end(); }

  // Starts the search where Qt has D-Bus; where its thread cannot start, the bridge looks for
  // the bus itself.
  void start();
  // Waits for the search to end, if it runs.
  void end();

 private:
  std::unique_ptr<QThread> thread_;
};

// Waits for `search`, then starts the accessibility bridge.
void start_accessibility(bus_search& search);

}  // namespace platform::qt
