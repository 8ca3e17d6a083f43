// Loading the panel-sized picture (1562 x 1037) and converting it to 24 bits per pixel, at 8
// and at 24 bits per pixel in the file, side by side with Qt's reader and stb_image. The files
// are made here, in a temporary folder, and read once before timing so the cache is warm.
// After the runs a summary gives each time and how many times faster our reader is.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/picture.h"

namespace {

constexpr int picture_width = 1562;
constexpr int picture_height = 1037;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A bottom-up, uncompressed bitmap of `bits` (8 or 24) per pixel with an info header: bands
// of colour with some noise, so that no reader can take a short cut on uniform rows.
std::vector<std::uint8_t> make_picture(int bits) {
  const std::uint32_t palette_entries = bits == 8 ? 256 : 0;
  const std::uint32_t stride = (static_cast<std::uint32_t>(picture_width) * bits / 8 + 3) & ~3u;
  const std::uint32_t offset = 14 + 40 + 4 * palette_entries;
  const std::uint32_t image_bytes = stride * picture_height;
  std::vector<std::uint8_t> out;
  out.reserve(offset + image_bytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, offset + image_bytes);              // bfSize
  put32(out, 0);                                 // bfReserved1, bfReserved2
  put32(out, offset);                            // bfOffBits
  put32(out, 40);                                // biSize
  put32(out, picture_width);                     // biWidth
  put32(out, picture_height);                    // biHeight: bottom-up
  put16(out, 1);                                 // biPlanes
  put16(out, static_cast<std::uint32_t>(bits));  // biBitCount
  put32(out, 0);                                 // biCompression: none
  put32(out, image_bytes);                       // biSizeImage
  put32(out, 2835);                              // biXPelsPerMeter
  put32(out, 2835);                              // biYPelsPerMeter
  put32(out, palette_entries);                   // biClrUsed
  put32(out, 0);                                 // biClrImportant
  for (std::uint32_t i = 0; i < palette_entries; ++i) {
    out.push_back(static_cast<std::uint8_t>(i));        // blue
    out.push_back(static_cast<std::uint8_t>(255 - i));  // green
    out.push_back(static_cast<std::uint8_t>(i * 7));    // red
    out.push_back(0);
  }
  std::uint32_t noise = 12345;
  for (int y = 0; y < picture_height; ++y) {
    const std::size_t row_start = out.size();
    for (int x = 0; x < picture_width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const auto value = static_cast<std::uint8_t>((x / 40 + y / 30) * 13 + (noise >> 28));
      if (bits == 8) {
        out.push_back(value);
      } else {
        out.push_back(value);
        out.push_back(static_cast<std::uint8_t>(value * 3));
        out.push_back(static_cast<std::uint8_t>(255 - value));
      }
    }
    while ((out.size() - row_start) % 4 != 0) out.push_back(0);
  }
  return out;
}

std::map<int, std::string>& picture_files() {
  static std::map<int, std::string> files;
  return files;
}

void write_pictures() {
  const auto folder = std::filesystem::temp_directory_path() / ("bench_bitmap_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (int bits : {8, 24}) {
    const auto bytes = make_picture(bits);
    const auto path = folder / ("panel" + std::to_string(bits) + ".bmp");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    picture_files()[bits] = path.string();
  }
}

void remove_pictures() {
  if (!picture_files().empty()) std::filesystem::remove_all(std::filesystem::path(picture_files()[8]).parent_path());
}

// Page faults so far: fresh memory, not decoding, is what most of the time can go to.
long page_faults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

void BM_ours(benchmark::State& state) {
  const std::string& path = picture_files()[static_cast<int>(state.range(0))];
  const long faults_before = page_faults();
  for (auto _ : state) {
    platform::TPicture picture;
    picture.LoadFromFile(path);
    picture.Bitmap().SetPixelFormat(platform::pf24bit);
    benchmark::DoNotOptimize(picture.Bitmap().ScanLine(0));
    if (picture.Width() != picture_width) state.SkipWithError("wrong size");
  }
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(page_faults() - faults_before), benchmark::Counter::kAvgIterations);
}

// The same, but every buffer is fresh memory from the system, as at the program's start: each
// large allocation is mapped anew, so its pages fault in as they are first written. This
// changes the allocator for good, so it runs after all the others.
void BM_ours_fresh(benchmark::State& state) {
  ::mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  BM_ours(state);
}

void BM_qt(benchmark::State& state) {
  const QString path = QString::fromStdString(picture_files()[static_cast<int>(state.range(0))]);
  for (auto _ : state) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB888);
    benchmark::DoNotOptimize(image.constBits());
    if (image.width() != picture_width) state.SkipWithError("wrong size");
  }
}

void BM_stb(benchmark::State& state) {
  const std::string& path = picture_files()[static_cast<int>(state.range(0))];
  for (auto _ : state) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    benchmark::DoNotOptimize(pixels);
    if (width != picture_width) state.SkipWithError("wrong size");
    stbi_image_free(pixels);
  }
}

// Both depths, five repetitions each; the summary takes their medians, which a busy machine
// disturbs least.
void at_both_depths(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly();
}
BENCHMARK(BM_ours)->Apply(at_both_depths);
BENCHMARK(BM_qt)->Apply(at_both_depths);
BENCHMARK(BM_stb)->Apply(at_both_depths);
BENCHMARK(BM_ours_fresh)->Apply(at_both_depths);

// Keeps the median time per iteration of each benchmark, for the summary.
class summary_reporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does, so that a log stays plain.
  summary_reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name == "median")
        milliseconds[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  write_pictures();
  // Read each file once so that every reader starts with a warm file cache.
  for (const auto& [bits, path] : picture_files()) {
    platform::TPicture picture;
    picture.LoadFromFile(path);
  }
  summary_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  remove_pictures();

  constexpr double goal_ms = 1.5;
  constexpr double goal_ratio = 3.0;
  std::printf("\nDecode + conversion to 24 bits of %d x %d, medians (goal: at most %.1f ms, %.0fx faster than Qt)\n",
              picture_width, picture_height, goal_ms, goal_ratio);
  bool all_met = true;
  for (int bits : {8, 24}) {
    const std::string suffix = std::string(1, '/').append(std::to_string(bits));
    auto& ms = reporter.milliseconds;
    if (!ms.contains("BM_ours" + suffix) || !ms.contains("BM_qt" + suffix)) continue;
    const double ours = ms["BM_ours" + suffix], qt = ms["BM_qt" + suffix];
    const double stb = ms.contains("BM_stb" + suffix) ? ms["BM_stb" + suffix] : 0.0;
    const bool met = ours <= goal_ms && qt / ours >= goal_ratio;
    all_met = all_met && met;
    std::printf("  %2d bpp: ours %.3f ms, Qt %.3f ms (%.1fx), stb_image %.3f ms (%.1fx)  %s\n", bits, ours, qt,
                qt / ours, stb, stb / ours, met ? "goal met" : "GOAL MISSED");
  }
  std::printf("%s\n", all_met ? "All goals met." : "Some goals missed.");
  for (int bits : {8, 24}) {
    const std::string name = "BM_ours_fresh/" + std::to_string(bits);
    if (reporter.milliseconds.contains(name))
      std::printf("  %2d bpp into fresh memory, as at start-up: %.3f ms\n", bits, reporter.milliseconds[name]);
  }
  benchmark::Shutdown();
  return 0;
}
