// Streaming a form description into a form: each property name the form or its images know
// is set, each handler name is looked up among the handlers the form class published, and any
// name that is not known raises EFormError.

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string_view>

#include "platform/forms/forms.h"

namespace platform {

namespace {

// The screen's pixels per inch that forms are designed for (100 %).
constexpr int designed_dpi = 96;

// A designed length on a screen with `dpi` pixels per inch.
std::int32_t scaled_for_screen(std::int32_t designed, int dpi) {
  // The product is formed in 64 bits, where two 32-bit factors cannot overflow. The division drops
  // the fraction: 400 at 120 dpi gives 400 * 120 / 96 = 500, and 101 gives 126.
  const std::int64_t scaled = std::int64_t{designed} * dpi / designed_dpi;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Never returns, which lets the converters below use a pointer after its null check and end
// without a return statement.
[[noreturn]] void fail(const std::string& object, const property_entry& entry, const std::string& what) {
  throw EFormError("Form description, line " + std::to_string(entry.line) + ": " + object + "." + entry.name + ": " +
                   what);
}

// The reader keeps integers in 64 bits; here they are narrowed to the 32 bits that the properties
// use. A value such as 3000000000 reads well but is refused here, with the line it came from,
// rather than cut short.
std::int32_t as_integer(const std::string& object, const property_entry& entry) {
  const auto* number = std::get_if<std::int64_t>(&entry.value);
  if (!number) fail(object, entry, "expected an integer");
  if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max())
    fail(object, entry, "the integer is out of range");
  return static_cast<std::int32_t>(*number);
}

// The reference points into the entry, so it is valid only as long as the description is.
const std::string& as_string(const std::string& object, const property_entry& entry) {
  const auto* text = std::get_if<std::string>(&entry.value);
  if (!text) fail(object, entry, "expected a quoted string");
  return *text;
}

// A quoted word is held as a string, not an identifier, so 'True' in quotes is refused where True
// is accepted.
const std::string& as_identifier(const std::string& object, const property_entry& entry) {
  const auto* word = std::get_if<identifier>(&entry.value);
  if (!word) fail(object, entry, "expected a name");
  return word->name;
}

// The spelling must match exactly: "true" is refused.
bool as_boolean(const std::string& object, const property_entry& entry) {
  const std::string& word = as_identifier(object, entry);
  if (word == "True") return true;
  if (word == "False") return false;
  fail(object, entry, "expected True or False");
}

// Takes a colour either as a plain integer, which is cast as it is, or as one of the names in the
// table. A new colour name needs a new row there.
TColor as_color(const std::string& object, const property_entry& entry) {
  if (std::holds_alternative<std::int64_t>(entry.value)) return static_cast<TColor>(as_integer(object, entry));
  static const std::pair<std::string_view, TColor> names[] = {{"clBlack", clBlack},     {"clRed", clRed},
                                                              {"clWhite", clWhite},     {"clGray", clGray},
                                                              {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};
  const std::string& word = as_identifier(object, entry);
  for (const auto& [name, color] : names)
    if (word == name) return color;
  fail(object, entry, "unknown colour '" + word + "'");
}

// An integer passes through without a check against the known character sets; of the names, just
// the two below are understood.
std::int32_t as_charset(const std::string& object, const property_entry& entry) {
  if (std::holds_alternative<std::int64_t>(entry.value)) return as_integer(object, entry);
  const std::string& word = as_identifier(object, entry);
  if (word == "ANSI_CHARSET") return 0;
  if (word == "DEFAULT_CHARSET") return 1;
  fail(object, entry, "unknown character set '" + word + "'");
}

void apply_font_style(TFont& font, const std::string& object, const property_entry& entry) {
  const auto* set = std::get_if<identifier_set>(&entry.value);
  if (!set) fail(object, entry, "expected a set such as [fsBold]");
  // The set states the whole style, so flags left over from the font's earlier state are cleared
  // first: [fsBold] on an italic font gives bold alone, and [] gives a plain one.
  font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
  for (const std::string& style : set->members) {
    if (style == "fsBold")
      font.Bold = true;
    else if (style == "fsItalic")
      font.Italic = true;
    else if (style == "fsUnderline")
      font.Underline = true;
    else if (style == "fsStrikeOut")
      font.StrikeOut = true;
    else
      fail(object, entry, "unknown font style '" + style + "'");
  }
}

// Properties that only hold their default here: anything else is refused rather than ignored.
void require(bool holds, const std::string& object, const property_entry& entry, const std::string& what) {
  if (!holds) fail(object, entry, what);
}

// Serves both handler maps, with the handler type deduced from the map. The reference is to the
// map's own entry, and the setters that use it assign a copy to the event.
template <typename Handler>
const Handler& find_handler(const std::map<std::string, Handler>& handlers, const std::string& object,
                            const property_entry& entry) {
  const std::string& name = as_identifier(object, entry);
  const auto found = handlers.find(name);
  if (found == handlers.end()) fail(object, entry, "the form has no handler named '" + name + "'");
  return found->second;
}

}  // namespace

// Applies the form's own properties first, then makes its images in the order of the text. Because
// the reader keeps properties and children in separate lists, this holds even where a property
// stands after a nested object. The form class must have published its image fields and handlers
// before this call, as names are looked up here. An error partway leaves in place what was already
// applied.
void TForm::apply(const object_description& object) {
  name_ = object.name;
  window_->set_name(name_);
  const std::string& me = object.name;
  // Bounds and font are collected in locals that start from the present values: a property the
  // text omits keeps its value, and the window gets each group in one call instead of one per
  // property.
  std::int32_t left = left_, top = top_, width = width_, height = height_;
  TFont font = font_;
  using setter = std::function<void(const property_entry&)>;
  // The setters capture these locals by reference, so the table must not outlive this call. A new
  // form property needs just a new row.
  const std::map<std::string_view, setter> setters = {
      {"Left", [&](const property_entry& e) { left = as_integer(me, e); }},
      {"Top", [&](const property_entry& e) { top = as_integer(me, e); }},
      {"Width", [&](const property_entry& e) { width = as_integer(me, e); }},
      {"Height", [&](const property_entry& e) { height = as_integer(me, e); }},
      {"Caption", [&](const property_entry& e) { SetCaption(as_string(me, e)); }},
      {"Color", [&](const property_entry& e) { SetColor(as_color(me, e)); }},
      {"Font.Name", [&](const property_entry& e) { font.Name = as_string(me, e); }},
      {"Font.Height", [&](const property_entry& e) { font.Height = as_integer(me, e); }},
      {"Font.Color", [&](const property_entry& e) { font.Color = as_color(me, e); }},
      {"Font.Charset", [&](const property_entry& e) { font.Charset = as_charset(me, e); }},
      {"Font.Style", [&](const property_entry& e) { apply_font_style(font, me, e); }},
      {"HorzScrollBar.Smooth", [&](const property_entry& e) { HorzScrollBar().SetSmooth(as_boolean(me, e)); }},
      {"HorzScrollBar.Tracking", [&](const property_entry& e) { HorzScrollBar().SetTracking(as_boolean(me, e)); }},
      {"VertScrollBar.Smooth", [&](const property_entry& e) { VertScrollBar().SetSmooth(as_boolean(me, e)); }},
      {"VertScrollBar.Tracking", [&](const property_entry& e) { VertScrollBar().SetTracking(as_boolean(me, e)); }},
      {"DoubleBuffered", [&](const property_entry& e) { SetDoubleBuffered(as_boolean(me, e)); }},
      // OnCreate always runs after the whole construction (Create), never inside it.
      {"OldCreateOrder",
       [&](const property_entry& e) { require(!as_boolean(me, e), me, e, "only False is supported"); }},
      // The design metrics are only checked: a form is scaled for the screen from designed_dpi.
      {"PixelsPerInch", [&](const property_entry& e) { require(as_integer(me, e) > 0, me, e, "must be positive"); }},
      {"TextHeight", [&](const property_entry& e) { require(as_integer(me, e) > 0, me, e, "must be positive"); }},
      {"OnCreate", [&](const property_entry& e) { OnCreate = find_handler(notify_handlers_, me, e); }},
  };
  // Entries run in the order of the text, so a property given twice ends with its last value.
  // Caption, colour, scroll bar and buffering setters take effect at once, whereas bounds and font
  // wait for the end of the loop.
  for (const property_entry& entry : object.properties) {
    const auto found = setters.find(entry.name);
    if (found == setters.end()) fail(me, entry, "unknown property");
    found->second(entry);
  }
  SetFont(font);
  // On a screen with more pixels per inch the frame, title bar and scroll bars grow: the form's
  // size grows with them, so that its client area keeps its room. Its place stays as designed.
  const int dpi = backend::application().screen_dpi();
  // Only the size is scaled. A form designed at 100, 50 with size 400 by 300 is placed at 120 dpi
  // at 100, 50 with size 500 by 375.
  SetBounds(left, top, scaled_for_screen(width, dpi), scaled_for_screen(height, dpi));

  for (const object_description& child : object.children) {
    // The reader accepts a class of any name; TImage is the one a form can hold.
    if (child.class_name != "TImage")
      throw EFormError("Form description, line " + std::to_string(child.line) + ": unknown class '" + child.class_name +
                       "' of " + child.name);
    // The field is looked up before the image is made, so an unknown name adds no component.
    const auto field = image_fields_.find(child.name);
    if (field == image_fields_.end())
      throw EFormError("Form description, line " + std::to_string(child.line) + ": the form has no field named '" +
                       child.name + "'");
    components_.push_back(std::make_unique<TImage>(*this, child.name));
    // The image is a separate heap object owned through components_, so the address stored in the
    // form's field stays good when more images are added. The field does not own it.
    TImage& image = *components_.back();
    *field->second = &image;
    apply_image(image, child);
  }
}

// Unlike the form's setters, these act on the image directly, one property at a time in the order
// of the text; nothing is collected for the end.
void TForm::apply_image(TImage& image, const object_description& object) {
  const std::string& me = object.name;
  // Shared by the properties that may be present but not switched on. The value is converted
  // first, so a word that is no boolean gets the converter's message and True gets this one.
  const auto only_false = [&](const property_entry& e) {
    require(!as_boolean(me, e), me, e, "only False is supported");
  };
  using setter = std::function<void(const property_entry&)>;
  const std::map<std::string_view, setter> setters = {
      {"Left", [&](const property_entry& e) { image.SetLeft(as_integer(me, e)); }},
      {"Top", [&](const property_entry& e) { image.SetTop(as_integer(me, e)); }},
      {"Width", [&](const property_entry& e) { image.SetWidth(as_integer(me, e)); }},
      {"Height", [&](const property_entry& e) { image.SetHeight(as_integer(me, e)); }},
      {"OnMouseDown", [&](const property_entry& e) { image.OnMouseDown = find_handler(mouse_handlers_, me, e); }},
      {"OnMouseUp", [&](const property_entry& e) { image.OnMouseUp = find_handler(mouse_handlers_, me, e); }},
      // The image always shows its picture at its natural size at its top-left corner.
      {"Stretch", only_false},
      {"Center", only_false},
      {"Transparent", only_false},
      {"AutoSize", only_false},
  };
  // An unknown name stops the whole description instead of being skipped, so a misspelt property
  // shows up with its line.
  for (const property_entry& entry : object.properties) {
    const auto found = setters.find(entry.name);
    if (found == setters.end()) fail(me, entry, "unknown property");
    found->second(entry);
  }
  // The reader allows nesting to any depth, so the limit of one level below the form is enforced
  // here. The message gives the line of the first nested object, not that of the image.
  if (!object.children.empty())
    throw EFormError("Form description, line " + std::to_string(object.children.front().line) + ": " + me +
                     " cannot hold other objects");
}

}  // namespace platform
