// Measures, from outside, how long a program takes from its start to the first frame on the
// screen that shows the panel's grey button marks. It starts each given program in turn,
// alternating, watches a few pixels of the X display where marked buttons lie, and kills the
// program once they have all turned grey.
//   window_startup_watch [--client X,Y] [--goal RATIO] ROUNDS NAME_A PROGRAM_A [ARG ...] --
//                        NAME_B PROGRAM_B [ARG ...]
// --client gives where the window's client area starts on the screen (192,158: a window
// without a frame, as every X client gets on a display without a window manager); --goal
// is the ratio A / B that the report names as the goal.
// Prints the median and the quartiles of each, and of the ratio A / B taken round by round (each
// round starts both, one right after the other), which holds when the machine's speed drifts.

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
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "panelview/panel_geometry.h"

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

// Where the window's client area starts on the screen.
int window_left = 192;
int window_top = 158;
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

// Starts `command`, returns the seconds until the marks show; negative if they never do.
double one_start(QScreen& screen, const std::vector<std::string>& command) {
  while (all_grey(screen)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = clock_type::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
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
  int next = 1;
  double goal = 1.0;
  for (; next + 1 < argc && std::string(argv[next]).starts_with("--"); next += 2) {
    const std::string option = argv[next];
    if (option == "--client" && std::sscanf(argv[next + 1], "%d,%d", &window_left, &window_top) == 2) continue;
    if (option == "--goal") {
      goal = std::atof(argv[next + 1]);
      continue;
    }
    break;
  }
  // ROUNDS, then each program's name and command, the two apart by "--".
  std::string names[2];
  std::vector<std::string> commands[2];
  int which = 0;
  for (int i = next + 1; i < argc; ++i) {
    if (names[which].empty()) {
      names[which] = argv[i];
    } else if (which == 0 && std::string(argv[i]) == "--") {
      which = 1;
    } else {
      commands[which].push_back(argv[i]);
    }
  }
  if (next >= argc || std::string(argv[next]).starts_with("--") || which != 1 || commands[0].empty() ||
      commands[1].empty()) {
    std::cerr << "usage: window_startup_watch [--client X,Y] [--goal RATIO] ROUNDS NAME_A PROGRAM_A [ARG ...] -- "
                 "NAME_B PROGRAM_B [ARG ...]\n";
    return 2;
  }
  const int rounds = std::max(std::stoi(argv[next]), 1);
  int qt_argc = 1;
  QGuiApplication application(qt_argc, argv);
  QScreen& screen = *QGuiApplication::primaryScreen();

  std::vector<double> times[2];
  for (int round = 0; round < rounds; ++round) {
    // Alternate which one goes first, so that neither profits from the other's warm caches.
    for (int k = 0; k < 2; ++k) {
      const int index = (round + k) % 2;
      const double seconds = one_start(screen, commands[index]);
      if (seconds < 0) {
        std::cerr << names[index] << ": the marks never showed\n";
        return 1;
      }
      times[index].push_back(seconds);
    }
  }
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) ratios.push_back(times[0][round] / times[1][round]);
  const summary a = summarise(times[0]);
  const summary b = summarise(times[1]);
  const summary ratio = summarise(ratios);
  std::printf("start to first frame with the marks, %d pairs of runs (median, quartiles):\n", rounds);
  std::printf("  %-18s %7.1f ms  (%.1f .. %.1f)\n", names[0].c_str(), a.median * 1e3, a.low * 1e3, a.high * 1e3);
  std::printf("  %-18s %7.1f ms  (%.1f .. %.1f)\n", names[1].c_str(), b.median * 1e3, b.low * 1e3, b.high * 1e3);
  std::printf("  paired ratio %s / %s: %.3f (%.3f .. %.3f; goal: at most %.2f)\n", names[0].c_str(), names[1].c_str(),
              ratio.median, ratio.low, ratio.high, goal);
  std::fflush(stdout);
  return 0;
}
