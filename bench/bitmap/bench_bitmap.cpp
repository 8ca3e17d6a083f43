// The panel picture as the program meets it at start-up: LoadFromFile of the bundled 1562 x 1037
// 8-bit "HC-2.bmp" plus the conversion to 24 bits per pixel, into fresh memory, side by side
// with Qt's reader doing the same (QImage load and conversion to RGB888). Then the warm case,
// where the allocator hands the same buffers back, with stb_image beside them. A summary in
// plain text ends the run.
// The picture's path is the optional first argument; the build's own picture by default.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/picture.h"

namespace {

constexpr int picture_width = 1562;
constexpr int picture_height = 1037;

std::string& picture_path() {
  static std::string path = PANEL_PICTURE;
  return path;
}

// Page faults so far: at start-up most of the time goes to mapping fresh pages, not decoding.
long page_faults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Every buffer of 64 KiB or more is fresh memory from the system, as at the program's start:
// each one is mapped anew, so its pages fault in as they are first written, and it is given back
// when it is freed. The heap never holds such a buffer, so nothing is reused.
void use_fresh_memory() { ::mallopt(M_MMAP_THRESHOLD, 64 * 1024); }

// Large buffers come from the heap and stay there when they are freed, so that the next load
// gets the same pages, already mapped.
void reuse_memory() {
  ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  ::mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void count_faults(benchmark::State& state, long before) {
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(page_faults() - before), benchmark::Counter::kAvgIterations);
}

// One load and conversion as the program does it, and one as Qt's reader does; each tells
// whether the picture came out at its size.
bool load_ours() {
  platform::TPicture picture;
  picture.LoadFromFile(picture_path());
  picture.Bitmap().SetPixelFormat(platform::pf24bit);
  benchmark::DoNotOptimize(picture.Bitmap().ScanLine(0));
  return picture.Width() == picture_width && picture.Height() == picture_height;
}

bool load_qt() {
  static const QString path = QString::fromStdString(picture_path());
  const QImage image = QImage(path).convertToFormat(QImage::Format_RGB888);
  benchmark::DoNotOptimize(image.constBits());
  return image.width() == picture_width && image.height() == picture_height;
}

void run_loads(benchmark::State& state, bool (*load)()) {
  const long faults_before = page_faults();
  for (auto _ : state)
    if (!load()) state.SkipWithError("wrong size");
  count_faults(state, faults_before);
}

void ours(benchmark::State& state) { run_loads(state, load_ours); }
void qt(benchmark::State& state) { run_loads(state, load_qt); }

// Qt's time over ours pair by pair, into fresh memory, the median of `pairs` pairs. What a fresh
// page costs drifts on a busy machine, by half at times: a ratio taken within each pair holds
// where the medians of two runs, one after the other, do not.
double fresh_speed_up(int pairs) {
  using clock = std::chrono::steady_clock;
  const auto seconds = [](bool (*load)()) {
    const auto start = clock::now();
    load();
    return std::chrono::duration<double>(clock::now() - start).count();
  };
  std::vector<double> ratios;
  for (int i = 0; i < pairs; ++i) {
    const double ours = seconds(load_ours);
    ratios.push_back(seconds(load_qt) / ours);
  }
  std::nth_element(ratios.begin(), ratios.begin() + pairs / 2, ratios.end());
  return ratios[static_cast<std::size_t>(pairs / 2)];
}

void stb(benchmark::State& state) {
  for (auto _ : state) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(picture_path().c_str(), &width, &height, &channels, 3);
    benchmark::DoNotOptimize(pixels);
    if (width != picture_width || height != picture_height) state.SkipWithError("wrong size");
    stbi_image_free(pixels);
  }
}

// Five repetitions each; the summary takes their medians, which a busy machine disturbs least.
void register_run(const char* name, void (*run)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, run)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.3)
      ->Repetitions(5)
      ->ReportAggregatesOnly();
}

// The fresh runs come first, while the heap holds no large buffer yet (main asks for fresh
// memory before anything is allocated); the warm runs change the allocator for good.
void register_runs() {
  register_run("fresh/ours", ours);
  register_run("fresh/qt", qt);
  register_run("warm/ours", [](benchmark::State& state) {
    reuse_memory();
    ours(state);
  });
  register_run("warm/qt", [](benchmark::State& state) {
    reuse_memory();
    qt(state);
  });
  register_run("warm/stb_image", [](benchmark::State& state) {
    reuse_memory();
    stb(state);
  });
}

// Keeps the median time per iteration of each benchmark, for the summary.
class summary_reporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does, so that a log stays plain.
  summary_reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name == "median")
        milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds;
};

// One line of the summary: our time, Qt's, and how many times faster ours is.
void print_case(const char* title, std::map<std::string, double>& ms, const std::string& prefix) {
  const double ours = ms[prefix + "ours"], qt = ms[prefix + "qt"];
  std::printf("  %-40s ours %7.3f ms, Qt %7.3f ms: %5.1fx faster than Qt\n", title, ours, qt,
              ours > 0 ? qt / ours : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  use_fresh_memory();
  benchmark::Initialize(&argc, argv);
  if (argc > 1) picture_path() = argv[1];
  // The file into the cache before the first timing, as it is after the program's first start,
  // and Qt's reader loaded.
  {
    platform::TPicture picture;
    picture.LoadFromFile(picture_path());
    benchmark::DoNotOptimize(QImage(QString::fromStdString(picture_path())).width());
  }
  constexpr int fresh_pairs = 101;
  const double speed_up = fresh_speed_up(fresh_pairs);
  register_runs();
  summary_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  auto& ms = reporter.milliseconds;
  const std::string file_name = std::filesystem::path(picture_path()).filename().string();
  std::printf("\nLoadFromFile of %s (%d x %d, 8 bits) and conversion to 24 bits, medians:\n", file_name.c_str(),
              picture_width, picture_height);
  print_case("at start-up, into fresh memory:", ms, "fresh/");
  std::printf("  %-40s pair by pair (%d pairs): %.2fx faster than Qt\n", "", fresh_pairs, speed_up);
  std::printf("  %-40s goal at start-up: at least 2x faster than Qt, pair by pair (%s)\n", "",
              speed_up >= 2 ? "goal met" : "goal MISSED");
  print_case("warm, buffers reused:", ms, "warm/");
  std::printf("  %-40s stb_image %.3f ms\n", "", ms["warm/stb_image"]);
  benchmark::Shutdown();
  return 0;
}
