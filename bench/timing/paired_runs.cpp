// Times two short-lived commands against each other, in pairs, from outside: each round runs
// a batch of A and a batch of B back to back (which goes first alternates), with their
// standard output on /dev/null, and takes the ratio of the two batches' wall times. Pairing
// keeps the ratio honest on a machine whose speed drifts; the median of the ratios is quoted.
//   paired_runs ROUNDS BATCH PROGRAM_A [ARG ...] -- PROGRAM_B [ARG ...]
// Prints each command's median time per run and the median and quartiles of the ratio A / B.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

// Runs `argv` `batch` times one after the other; returns the seconds taken, or a negative
// number when a run could not be started or did not end with status 0.
double time_batch(const std::vector<char*>& argv, int batch, posix_spawn_file_actions_t& actions) {
  const auto start = clock_type::now();
  for (int i = 0; i < batch; ++i) {
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  }
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> commands[2];
  int which = 0;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--" && which == 0) {
      which = 1;
      continue;
    }
    commands[which].push_back(argv[i]);
  }
  if (argc < 6 || commands[0].empty() || commands[1].empty()) {
    std::fprintf(stderr, "usage: paired_runs ROUNDS BATCH PROGRAM_A [ARG ...] -- PROGRAM_B [ARG ...]\n");
    return 2;
  }
  const int rounds = std::max(std::atoi(argv[1]), 1);
  const int batch = std::max(std::atoi(argv[2]), 1);
  for (auto& command : commands) command.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<double> times[2];
  std::vector<double> ratios;
  for (int round = -1; round < rounds; ++round) {  // round -1 warms the caches and is not counted
    double pair[2] = {};
    for (int k = 0; k < 2; ++k) {
      const int index = (round + 2 + k) % 2;
      pair[index] = time_batch(commands[index], batch, actions);
      if (pair[index] < 0) {
        std::fprintf(stderr, "paired_runs: %s did not run cleanly\n", commands[index][0]);
        return 1;
      }
    }
    if (round < 0) continue;
    for (int k = 0; k < 2; ++k) times[k].push_back(pair[k] / batch);
    ratios.push_back(pair[0] / pair[1]);
  }
  std::printf("  A: %8.3f ms a run (median)  %s\n", quantile(times[0], 0.5) * 1e3, commands[0][0]);
  std::printf("  B: %8.3f ms a run (median)  %s\n", quantile(times[1], 0.5) * 1e3, commands[1][0]);
  std::printf("  A / B: %.3f (median of %d paired batches of %d runs; quartiles %.3f .. %.3f)\n", quantile(ratios, 0.5),
              rounds, batch, quantile(ratios, 0.25), quantile(ratios, 0.75));
  return 0;
}
