// The streaming line reader and the switch list against a plain reference that holds the whole
// input at once. The first two bytes choose the reader's buffer size (which is also the output
// buffer's) and the size of the source's reads; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/line_reader.h"
#include "platform/runtime/text_file.h"
#include "switchdump/MidiDoen.h"

namespace {

// The lines of `file` read straight from the rules: a line ends at LF or at CR LF, a lone CR is
// dropped, and a Ctrl-Z where a line begins ends the input.
std::vector<std::string> reference_lines(std::string_view file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < file.size() && file[at] != '\x1a') {
    std::string line;
    while (at < file.size()) {
      const char c = file[at++];
      if (c == '\n') break;
      if (c == '\r') {
        if (at < file.size() && file[at] == '\n') {
          ++at;
          break;
        }
        continue;
      }
      line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

// The list written from whole lines.
std::string reference_list(const std::vector<std::string>& lines) {
  std::string list;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find(':') == std::string::npos) continue;
    const std::string first = line.substr(0, 2);
    const std::string second = line.size() > 3 ? line.substr(3, 2) : std::string();
    list += std::string(4 - first.size(), ' ') + first + std::string(4 - second.size(), ' ') + second + "\r\n";
  }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t buffer_size = 1 + data[0] % 32;
  const std::size_t chunk = data[1] < 128 ? 1 + data[1] % 16 : static_cast<std::size_t>(-1);
  const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::vector<std::string> expected = reference_lines(file);

  platform::runtime::memory_source source(file, chunk);
  platform::runtime::line_reader reader(source, buffer_size);
  std::vector<std::string> lines;
  while (!reader.at_end(0)) {
    std::string line;
    reader.read_line([&](const char* piece, std::size_t length) { line.append(piece, length); }, 0);
    lines.push_back(line);
  }
  if (lines != expected) std::abort();

  platform::runtime::memory_source list_source(file, chunk);
  platform::runtime::line_reader list_reader(list_source, buffer_size);
  platform::runtime::string_target target;
  platform::runtime::text_output output(target, buffer_size);
  MidiDoen::list_lines(list_reader, output);
  output.flush(0);
  if (target.text != reference_list(expected)) std::abort();
  return 0;
}
