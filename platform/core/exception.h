#pragma once
// The exceptions of our platform layer whose message a program shows: each kind is its own
// class with its fixed message, and only the application layer turns one into a message box
// or an error line. The console tool's run time fails in its own way instead: a failed file
// operation throws runtime::EInOutError (platform/runtime/run_error.h), which is none of
// these, because its text is the fatal report line and no message to show.

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace platform {

// The base of every exception the platform raises; `Message` is what the user is shown.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A checked array access with an index outside the array.
class ERangeError : public Exception {
 public:
  ERangeError() : Exception("Range check error") {}
};

// Memory could not be had for what the program was asked to do (a picture too large for the
// memory that is left, say); the program goes on without it.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

// Inside a catch block: the message a user is shown for the exception being handled. Memory
// that could not be had is EOutOfMemory's, whoever raised std::bad_alloc (new, a container);
// anything that is no std::exception is an unknown exception.
inline std::string handled_exception_message() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return EOutOfMemory().Message();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "An unknown exception";
  }
}

// Throws ERangeError unless 0 <= index < size; returns the index as a size.
inline std::size_t checked_index(std::int64_t index, std::size_t size) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= size) throw ERangeError();
  return static_cast<std::size_t>(index);
}

}  // namespace platform
