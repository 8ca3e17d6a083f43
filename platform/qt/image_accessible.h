#pragma once
// What a screen reader sees of an image with parts that work as controls, through Qt's
// accessibility (on Linux, AT-SPI): the image is a graphic whose children are its parts, each
// with the role, name and state the core gives it (backend::part_state), its rectangle on the
// screen, which follows scrolling and the zoom, and one action, press, which the core runs as
// a click at the part's middle. A hit test over the image finds the part there.
//
// States: check boxes and radio buttons are checkable, and checked while lit. A push button is
// checked while its lamp is lit too (the momentary button while it is held, the counter's lamps
// showing the count's sign), since a lamp is what the picture shows of it and every lamp change
// is announced as a change of that state; but it is not checkable, for a press does not choose
// that state as it does a check box's. Every part is focusable; the one with the core's focus is
// focused while its window is active. A part outside the client area is offscreen (not
// showing); all are invisible while the window is hidden.
//
// The image's interface comes from a factory that install_image_accessibility gives Qt; the
// parts' interfaces are made by make_part_accessible and kept by their image (ImageWidget), so
// that each part keeps its id until the parts are replaced.

#include <QAccessible>

#include <cstdint>

namespace platform::qt {

class ImageWidget;

// Gives Qt the factory of the images' interfaces: once, before any window is shown.
void install_image_accessibility();

// A new interface of part `index` of `image`, for Qt's cache to own.
QAccessibleInterface* make_part_accessible(ImageWidget& image, std::int32_t index);

}  // namespace platform::qt
