#pragma once
// The text form of a form description: a tree of objects, each with a name, a class and its
// property values, as the program keeps it beside its form class. This module only reads the
// text; the form applies what it read (see TForm::Create), and a form that finds a property or
// a handler name it does not know raises EFormError.
//
//   object Form1: TForm1
//     Caption = 'Yamaha Electone HC-2'
//     HorzScrollBar.Smooth = True
//     OnCreate = starten
//     object Image1: TImage
//       Left = 0
//     end
//   end

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/exception.h"

namespace platform {

// A description that cannot be read or applied; the message names the line or the object.
class EFormError : public Exception {
 public:
  explicit EFormError(const std::string& message) : Exception(message) {}
};

// A word such as True, clBtnFace or a handler name, as it stands in the text.
struct identifier {
  std::string name;
  friend bool operator==(const identifier&, const identifier&) = default;
};

// A set such as [fsBold, fsItalic]; its members are identifiers.
struct identifier_set {
  std::vector<std::string> members;
  friend bool operator==(const identifier_set&, const identifier_set&) = default;
};

using property_value = std::variant<std::int64_t, std::string, identifier, identifier_set>;

struct property_entry {
  std::string name;  // may be dotted: "Font.Height"
  property_value value;
  int line = 0;  // where it stands, for messages
};

struct object_description {
  std::string name;
  std::string class_name;
  std::vector<property_entry> properties;
  std::vector<object_description> children;
  int line = 0;
};

// Reads one top-level object. Raises EFormError on anything that is not a well-formed
// description: the message gives the line and what was expected.
object_description read_form_description(std::string_view text);

}  // namespace platform
