#pragma once
// The failures of loading a picture, each with its fixed message. Memory that cannot be had
// for a picture is EOutOfMemory, the platform's own (platform/core/exception.h).

#include <string>

#include "platform/core/exception.h"

namespace platform {

// The file cannot be opened; the message names it exactly as it was passed.
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const std::string& file_name) : Exception("Cannot open file " + file_name) {}
};

// The file does not begin like a bitmap, or its header describes an impossible picture.
class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic() : Exception("Bitmap image is not valid") {}
};

// The file ends before its header or its pixel data does, or cannot be read.
class EReadError : public Exception {
 public:
  EReadError() : Exception("Stream read error") {}
};

}  // namespace platform
