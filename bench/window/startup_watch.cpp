// Measures, from outside, how long a program takes from its start to the first frame on the
// screen that shows the panel's grey button marks. It starts each given program in turn,
// alternating, watches a few pixels of the X display where marked buttons lie, and kills the
// program once they have all turned grey.
//   window_startup_watch ROUNDS PROGRAM_A PROGRAM_B
// Prints the median and the quartiles of each, and the ratio of A's median to B's.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "panelview/panel_geometry.h"

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

// Where the window's client area starts on a display without a window manager.
constexpr int window_left = 192;
constexpr int window_top = 158;
// Marked buttons inside the part of the picture that the window shows at first.
constexpr int watched_controls[] = {4, 16, 46};

bool all_grey(QScreen& screen) {
  for (int control : watched_controls) {
    const platform::rect b = panel_geometry::get_control(control).button;
    const int x = window_left + (b.left + b.right) / 2;
    const int y = window_top + (b.top + b.bottom) / 2;
    const QImage pixel = screen.grabWindow(0, x, y, 1, 1).toImage();
    if (pixel.isNull() || pixel.pixel(0, 0) != qRgb(128, 128, 128)) return false;
  }
  return true;
}

// Starts `program`, returns the seconds until the marks show; negative if they never do.
double one_start(QScreen& screen, const std::string& program) {
  while (all_grey(screen)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto start = clock_type::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  double seconds = -1;
  while (clock_type::now() - start < std::chrono::seconds(20)) {
    if (all_grey(screen)) {
      seconds = std::chrono::duration<double>(clock_type::now() - start).count();
      break;
    }
    // A short pause between looks keeps the watcher from crowding the display server.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return seconds;
}

struct summary {
  double low, median, high;
};

summary summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
  return {at(0.25), at(0.5), at(0.75)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: window_startup_watch ROUNDS PROGRAM_A PROGRAM_B\n";
    return 2;
  }
  const int rounds = std::max(std::stoi(argv[1]), 1);
  const std::string programs[2] = {argv[2], argv[3]};
  QGuiApplication application(argc, argv);
  QScreen& screen = *QGuiApplication::primaryScreen();

  std::vector<double> times[2];
  for (int round = 0; round < rounds; ++round) {
    // Alternate which one goes first, so that neither profits from the other's warm caches.
    for (int k = 0; k < 2; ++k) {
      const int which = (round + k) % 2;
      const double seconds = one_start(screen, programs[which]);
      if (seconds < 0) {
        std::cerr << programs[which] << ": the marks never showed\n";
        return 1;
      }
      times[which].push_back(seconds);
    }
  }
  const summary a = summarise(times[0]);
  const summary b = summarise(times[1]);
  std::printf("start to first frame with the marks, %d runs each (median, quartiles):\n", rounds);
  std::printf("  panelview          %7.1f ms  (%.1f .. %.1f)\n", a.median * 1e3, a.low * 1e3, a.high * 1e3);
  std::printf("  minimal Qt program %7.1f ms  (%.1f .. %.1f)\n", b.median * 1e3, b.low * 1e3, b.high * 1e3);
  std::printf("  ratio panelview / minimal: %.2f (goal: at most 1.00)\n", a.median / b.median);
  std::fflush(stdout);
  return 0;
}
