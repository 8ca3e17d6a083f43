// The reader of form descriptions (see form_description.h): one line per property, object or
// end, with values that are integers, quoted strings, identifiers or sets of identifiers.

#include "platform/forms/form_description.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace platform {

namespace {

// Returns a view into the same characters, so nothing is copied. The cast matters because
// std::isspace is undefined for a negative char. A carriage return counts as space, so text with
// CRLF line ends reads the same.
std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A name, optionally dotted (Font.Height); nothing else may follow in `text`.
bool is_name(std::string_view text, bool dotted) {
  if (text.empty()) return false;
  // True where a name must begin: at the front and after each dot. "Font." ends with it still set
  // and is refused, as is "Font..Height" at its second dot.
  bool at_start = true;
  for (char c : text) {
    if (at_start) {
      if (!is_name_start(c)) return false;
      at_start = false;
    } else if (c == '.' && dotted) {
      at_start = true;
    } else if (!is_name_char(c)) {
      return false;
    }
  }
  return !at_start;
}

// Recursive descent over a cursor that moves one line at a time: next_line loads line_, and the
// read_ methods parse that line or a part of it. Names and values are copied into the result,
// which therefore does not depend on the text afterwards.
class reader {
 public:
  explicit reader(std::string_view text) : text_(text) {}

  // Works once per reader, since it uses up the cursor.
  object_description read() {
    if (!next_line()) fail("the description is empty");
    object_description top = read_object();
    if (next_line()) fail("text after the last 'end'");
    return top;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw EFormError("Form description, line " + std::to_string(line_number_) + ": " + what);
  }

  // Moves to the next line that is not blank; false at the end of the text.
  bool next_line() {
    while (position_ < text_.size()) {
      // The last line may lack a newline; position_ then ends one past the text's size, which the
      // loop condition takes as the end.
      const std::size_t end = text_.find('\n', position_);
      const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
      line_ = trim(text_.substr(position_, stop - position_));
      position_ = stop + 1;
      // Blank lines are counted too, so that messages give the line as it stands in the text.
      ++line_number_;
      if (!line_.empty()) return true;
    }
    line_ = {};
    return false;
  }

  // The current line is "object Name: TClass".
  object_description read_object() {
    constexpr std::string_view keyword = "object ";
    if (!line_.starts_with(keyword)) fail("expected 'object Name: TClass'");
    const std::string_view header = line_.substr(keyword.size());
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos) fail("expected ':' between the object's name and class");
    object_description object;
    object.line = line_number_;
    object.name = std::string(trim(header.substr(0, colon)));
    object.class_name = std::string(trim(header.substr(colon + 1)));
    if (!is_name(object.name, false)) fail("the object's name is not a name");
    if (!is_name(object.class_name, false)) fail("the object's class is not a name");

    for (;;) {
      if (!next_line()) fail("missing 'end' of " + object.name);
      if (line_ == "end") return object;
      if (line_.starts_with("object ")) {
        // The nested call returns with its own "end" as the current line, so the loop goes on with
        // the line after it.
        object.children.push_back(read_object());
      } else {
        object.properties.push_back(read_property());
      }
    }
  }

  // The current line is "Name = value".
  property_entry read_property() {
    // The first '=' separates, so a quoted value may hold more of them: Caption = 'a=b' gives the
    // value 'a=b'.
    const std::size_t equals = line_.find('=');
    if (equals == std::string_view::npos) fail("expected 'Property = value'");
    property_entry entry;
    entry.line = line_number_;
    entry.name = std::string(trim(line_.substr(0, equals)));
    if (!is_name(entry.name, true)) fail("the property's name is not a name");
    entry.value = read_value(trim(line_.substr(equals + 1)));
    return entry;
  }

  // The first character decides the kind of value. True and False come out as identifiers; whoever
  // applies the property gives them a meaning.
  property_value read_value(std::string_view text) const {
    if (text.empty()) fail("the value is missing");
    if (text.front() == '\'') return read_string(text);
    if (text.front() == '[') return read_set(text);
    if (text.front() == '-' || std::isdigit(static_cast<unsigned char>(text.front()))) {
      std::int64_t number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      // Checking the end refuses trailing characters, as in 12px; the error code covers a lone '-'
      // and numbers beyond 64 bits.
      if (error != std::errc() || end != text.data() + text.size()) fail("not an integer");
      return number;
    }
    if (!is_name(text, false)) fail("not a value");
    return identifier{std::string(text)};
  }

  // 'text' with '' standing for one quote.
  std::string read_string(std::string_view text) const {
    // For 'It''s' the pair at index 3 adds one quote and moves to 5; the quote at 6 is the last
    // character, so the result is It's.
    std::string result;
    std::size_t i = 1;
    for (;;) {
      if (i >= text.size()) fail("the string has no closing quote");
      if (text[i] == '\'') {
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          result += '\'';
          i += 2;
          continue;
        }
        if (i + 1 != text.size()) fail("text after the closing quote");
        return result;
      }
      result += text[i++];
    }
  }

  identifier_set read_set(std::string_view text) const {
    // The text starts with '[', so passing this check means it has at least two characters and the
    // subtraction below cannot wrap.
    if (text.back() != ']') fail("the set has no closing ']'");
    identifier_set set;
    std::string_view inside = trim(text.substr(1, text.size() - 2));
    while (!inside.empty()) {
      // Without a comma the search gives npos, and substr then takes all that is left as the last
      // member. [] skips the loop and gives an empty set, while [a,] and [,a] are refused.
      const std::size_t comma = inside.find(',');
      const std::string_view member = trim(inside.substr(0, comma));
      if (!is_name(member, false)) fail("a member of the set is not a name");
      set.members.emplace_back(member);
      if (comma == std::string_view::npos) break;
      inside = trim(inside.substr(comma + 1));
      if (inside.empty()) fail("the set ends with ','");
    }
    return set;
  }

  // A view of the caller's text, which must outlive the reader.
  std::string_view text_;
  std::size_t position_ = 0;
  std::string_view line_;
  int line_number_ = 0;
};

}  // namespace

object_description read_form_description(std::string_view text) { return reader(text).read(); }

}  // namespace platform
