// The panel's real form on Qt's offscreen platform: its geometry and caption, the marks after
// start, the road of presses and releases from Qt's window system to the panel rules, the
// scroll bars, the wheel and the keys as Qt hands them in, the picture zoomed as Qt paints it,
// the focus ring in the palette's colour, touch, what a screen reader reads through Qt's
// accessibility, and the error box for a picture that cannot be loaded or a handler that
// fails. The form's description and the core's decisions are tested without a window system
// in tests/forms; here each case checks what the Qt backend adds: Qt's events in, Qt's
// widgets and pixels out.
//
// Mouse input goes through Qt's window-system path (QTEST_QPA_MOUSE_HANDLING), so the mouse
// capture on a press and the detection of double clicks are Qt's own.

#define QTEST_QPA_MOUSE_HANDLING

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "panelview/Unit1.h"
#include "panelview/Unit1_form.h"
#include "panelview/panel_access.h"
#include "panelview/resources/panelview_icon.h"
#include "platform/forms/backend_peer.h"
#include "platform/forms/picture_mapping.h"
#include "platform/forms/scroll_layout.h"
#include "platform/forms/zoom_ladder.h"
#include "platform/graphics/icon_rendering.h"
#include "platform/qt/form_window.h"
#include "platform/qt/image_widget.h"
#include "tests/window/paint_recorder.h"
#include "tools/bmp_writer.h"

using platform::TShiftState;
Q_DECLARE_METATYPE(platform::TShiftState)
using Unit1::controls;
using Unit1::Form1;

namespace {

constexpr int picture_width = 1562;
constexpr int picture_height = 1037;

// The colours of the test picture; none is red, white or grey, and red differs from blue in
// each, so that a swapped channel order shows.
const std::vector<platform::rgb> palette = {{20, 40, 120}, {200, 150, 40}, {30, 160, 70}};

platform::rgb pattern_at(int x, int y) { return palette[static_cast<std::size_t>((x / 7 + y / 5) % 3)]; }

bmp_writer::indexed_image test_picture() {
  bmp_writer::indexed_image image;
  image.width = picture_width;
  image.height = picture_height;
  image.palette = palette;
  image.pixels.resize(static_cast<std::size_t>(picture_width) * picture_height);
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x)
      image.pixels[static_cast<std::size_t>(y) * picture_width + x] = static_cast<std::uint8_t>((x / 7 + y / 5) % 3);
  return image;
}

const platform::rgb grey{128, 128, 128};
const platform::rgb red{255, 0, 0};
const platform::rgb white{255, 255, 255};

QPoint centre(const platform::rect& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

// What one handler call received.
struct mouse_call {
  bool down = false;
  platform::TMouseButton button = platform::mbLeft;
  TShiftState shift;
  int x = 0;
  int y = 0;
};

// What the error box showed, read while it was open.
struct box_seen {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool ok_button = false;
  bool has_parent = true;
  bool form_visible = true;
};

// Watches for the application's error box and closes it with its OK button.
class BoxCloser : public QObject {
 public:
  BoxCloser() {
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    timer_.start(10);
  }
  std::vector<box_seen> seen;

 private:
  void look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    box_seen info;
    info.text = box->text();
    info.title = box->windowTitle();
    info.icon = box->icon();
    info.buttons = static_cast<int>(box->buttons().size());
    info.ok_button = box->button(QMessageBox::Ok) != nullptr;
    info.has_parent = box->parent() != nullptr;
    info.form_visible = Form1 && dynamic_cast<QWidget&>(platform::backend::peer::of(*Form1)).isVisible();
    seen.push_back(info);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->reject();
  }
  QTimer timer_;
};

}  // namespace

class WindowFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void geometry_caption_and_scroll_bars();
  void the_window_shows_the_icon_at_every_size();
  void renderings_made_ahead_are_shown_as_they_are();
  void start_marks_every_button_but_the_widest_six();
  void mouse_events_reach_the_handlers_data();
  void mouse_events_reach_the_handlers();
  void qt_buttons_keys_and_pixels_reach_the_rules();
  void a_press_repaints_just_the_lamps_it_filled();
  void release_outside_the_window_reaches_the_image();
  void only_a_left_press_captures_the_mouse_data();
  void only_a_left_press_captures_the_mouse();
  void double_click_is_a_second_press_with_double();
  void smooth_steps_glide_and_tracking_follows_the_thumb();
  void holding_an_arrow_or_the_trough_scrolls_to_its_end_and_stops();
  void scroll_bars_come_and_go_where_the_core_says();
  void the_wheel_reaches_the_core_over_the_content_and_the_bars_data();
  void the_wheel_reaches_the_core_over_the_content_and_the_bars();
  void the_keys_reach_the_core();
  void tab_and_shift_tab_move_the_focus_and_other_keys_are_left_to_qt();
  void space_and_enter_press_on_key_down_and_release_on_key_up_data();
  void space_and_enter_press_on_key_down_and_release_on_key_up();
  void the_focus_ring_is_drawn_in_the_palettes_highlight_outside_the_button_data();
  void the_focus_ring_is_drawn_in_the_palettes_highlight_outside_the_button();
  void one_finger_presses_a_second_is_ignored_and_lifting_anywhere_releases();
  void a_screen_reader_reads_the_parts_where_they_are_and_presses_them();
  void the_zoomed_picture_is_painted_as_the_core_draws_it_data();
  void the_zoomed_picture_is_painted_as_the_core_draws_it();
  void broken_picture_gives_the_box_then_an_inert_window_data();
  void broken_picture_gives_the_box_then_an_inert_window();
  void exception_from_a_handler_is_shown_and_the_program_goes_on();

 private:
  // Creates the real form in a scratch folder that holds `picture` as HC-2.bmp (none if empty).
  void create_form(const std::optional<QByteArray>& picture);
  void show_form();
  platform::qt::FormWindow& window() {
    return dynamic_cast<platform::qt::FormWindow&>(platform::backend::peer::of(*Form1));
  }
  platform::qt::ImageWidget& image() {
    return dynamic_cast<platform::qt::ImageWidget&>(platform::backend::peer::of(*Form1->Image1));
  }
  // The client area's width, scroll bars excluded.
  int client_width() { return window().viewport()->width(); }
  // Where the picture's corner is drawn in the client area (at the natural size on the
  // offscreen screen, whose pixels are device pixels).
  QPoint picture_corner() {
    const platform::rect& content = image().placement().content;
    return {content.left, content.top};
  }
  // The point of the image widget that shows picture pixel `at`, at the natural size.
  QPoint on_image(QPoint at) { return at + picture_corner() - image().pos(); }
  // Scrolls so that picture pixel `at` is inside the client area, 60 pixels from its edges
  // where the picture allows, as the user would with the bars.
  void reveal(QPoint at);
  // What the window shows at picture pixel `at` (scrolled into view first).
  platform::rgb shown_at(QPoint at);
  platform::rgb bitmap_at(QPoint at) { return Form1->Image1->Picture().Bitmap().Pixel(at.x(), at.y()); }
  // A press or release at picture pixel `at`, as the window shows it now.
  void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
  void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
  // A left click at picture pixel `at`, scrolled into view first.
  void click(QPoint at, Qt::KeyboardModifiers keys = {}) {
    reveal(at);
    QTest::mouseClick(&image(), Qt::LeftButton, keys, on_image(at));
  }
  // Records every call of Image1's handlers, then hands it on to the form's own handler.
  void record_mouse_calls();

  QByteArray good_picture_;
  std::unique_ptr<QTemporaryDir> folder_;
  QString previous_folder_;
  std::vector<mouse_call> calls_;
};

void WindowFormTest::init() {
  if (good_picture_.isEmpty()) {
    const auto bytes = bmp_writer::encode(test_picture());
    good_picture_ = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  }
  calls_.clear();
  previous_folder_ = QDir::currentPath();
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  QVERIFY(QDir::setCurrent(folder_->path()));
}

void WindowFormTest::cleanup() {
  Unit1::finalize();
  platform::Application->FreeForms();
  Form1 = nullptr;
  QDir::setCurrent(previous_folder_);
  folder_.reset();
}

void WindowFormTest::create_form(const std::optional<QByteArray>& picture) {
  if (picture) {
    QFile file(QDir(folder_->path()).filePath("HC-2.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(*picture), picture->size());
  }
  platform::Application->CreateForm(Form1);
  QVERIFY(Form1 && Form1->Image1);
  // As the program does: the panel's buttons for the keyboard, screen readers and touch.
  panel_access::describe_panel(*Form1->Image1);
}

void WindowFormTest::show_form() {
  Form1->Show();
  QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

void WindowFormTest::reveal(QPoint at) {
  const QSize room = window().viewport()->size();
  for (QScrollBar* bar : {window().horizontalScrollBar(), window().verticalScrollBar()}) {
    const bool across = bar == window().horizontalScrollBar();
    const int point = across ? at.x() : at.y(), page = across ? room.width() : room.height();
    const int shown = across ? -picture_corner().x() : -picture_corner().y();
    if (point < shown + 60) bar->setValue(point - 60);
    if (point >= shown + page - 60) bar->setValue(point - page + 60);
  }
}

platform::rgb WindowFormTest::shown_at(QPoint at) {
  reveal(at);
  const QImage shot = image().grab(QRect(on_image(at), QSize(1, 1))).toImage();
  const QColor colour = shot.pixelColor(0, 0);
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

void WindowFormTest::press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
  QTest::mousePress(&image(), button, keys, on_image(at));
}

void WindowFormTest::release(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
  QTest::mouseRelease(&image(), button, keys, on_image(at));
}

void WindowFormTest::record_mouse_calls() {
  platform::TImage& target = *Form1->Image1;
  auto wrap = [this](platform::TMouseEvent handler, bool down) {
    return [this, handler, down](platform::TObject* sender, platform::TMouseButton button, TShiftState shift,
                                 std::int32_t x, std::int32_t y) {
      calls_.push_back({down, button, shift, x, y});
      handler(sender, button, shift, x, y);
    };
  };
  target.OnMouseDown = wrap(target.OnMouseDown, true);
  target.OnMouseUp = wrap(target.OnMouseUp, false);
}

void WindowFormTest::geometry_caption_and_scroll_bars() {
  create_form(good_picture_);
  show_form();
  // The offscreen platform draws no frame, so the outer size is the client size.
  QCOMPARE(window().frameGeometry(), QRect(192, 158, 728, 525));
  QCOMPARE(window().windowTitle(), QString("Yamaha Electone HC-2"));
  QCOMPARE(window().palette().color(QPalette::Window), QColor(240, 240, 240));
  QVERIFY(Form1->DoubleBuffered());

  // Image1 is drawn at the client origin with the picture's size, so client pixels are picture
  // pixels; its widget covers the client area, which the picture fills.
  QCOMPARE(image().placement().content, (platform::rect{0, 0, picture_width, picture_height}));
  QCOMPARE(image().geometry(), QRect(QPoint(0, 0), window().viewport()->size()));
  QCOMPARE(window().viewport()->geometry().topLeft(), QPoint(0, 0));

  for (QScrollBar* bar : {window().horizontalScrollBar(), window().verticalScrollBar()}) {
    QVERIFY(bar->isVisible());
    QVERIFY(bar->hasTracking());
  }
  QCOMPARE(window().horizontalScrollBar()->maximum(), picture_width - client_width());
  QCOMPARE(window().verticalScrollBar()->maximum(), picture_height - window().viewport()->height());
}

void WindowFormTest::the_window_shows_the_icon_at_every_size() {
  const platform::icon_picture drawing = panelview::main_icon.picture();
  platform::Application->SetIcon(drawing);
  create_form(good_picture_);
  QList<QSize> expected{QSize(drawing.width, drawing.height)};
  for (const std::int32_t size : platform::icon_theme_sizes)
    if (size > drawing.width) expected.append(QSize(size, size));
  // The window is made with the sizes up to 64 pixels, which title bars and task bars show, and
  // takes the larger ones once its first frame is on the screen.
  Form1->Show();
  QList<QSize> first = expected;
  first.removeIf([](const QSize& size) { return size.width() > 64; });
  QCOMPARE(window().windowIcon().availableSizes(), first);
  QVERIFY(QTest::qWaitForWindowExposed(&window()));
  QTRY_COMPARE(window().windowIcon().availableSizes(), expected);
  const QIcon icon = window().windowIcon();
  // The window's own icon only: one of the application would be sent to the display server
  // once more when the window is made.
  QVERIFY(QApplication::windowIcon().isNull());

  // Each size is the core's rendering as it is, in the format of the icon property, so that
  // nothing converts it on the way to the display server.
  for (const QSize& size : expected) {
    const platform::icon_rendering rendering = platform::render_icon(drawing, size.width());
    const QImage shown = icon.pixmap(size).toImage();
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown.format(), QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const platform::rgba want = rendering.at(x, y);
        QVERIFY2(shown.pixel(x, y) == qRgba(want.red, want.green, want.blue, want.alpha),
                 qPrintable(QString("%1 px icon at %2,%3").arg(size.width()).arg(x).arg(y)));
      }
  }
}

void WindowFormTest::renderings_made_ahead_are_shown_as_they_are() {
  // One size made ahead, in a colour that no rendering of the drawing has; the others are
  // rendered when the window is shown. The data outlives every icon made from it.
  static const std::vector<std::uint32_t> teal(64 * 64, 0xff008080);
  const platform::icon_image made_ahead[] = {{64, teal}};
  platform::icon_picture icon = panelview::main_icon.picture();
  icon.renderings = made_ahead;
  platform::Application->SetIcon(icon);
  create_form(good_picture_);
  show_form();
  QTRY_COMPARE(window().windowIcon().availableSizes().size(), 5);
  const QIcon window_icon = window().windowIcon();
  const QImage shown = window_icon.pixmap(QSize(64, 64)).toImage();
  QCOMPARE(shown.format(), QImage::Format_ARGB32);
  // Not even copied: the window system's image is the data the program made.
  QCOMPARE(shown.constBits(), reinterpret_cast<const uchar*>(teal.data()));
  QCOMPARE(shown.pixel(10, 20), 0xff008080u);
  const platform::rgba centre = platform::render_icon(icon, 48).at(24, 24);
  QCOMPARE(window_icon.pixmap(QSize(48, 48)).toImage().pixel(24, 24),
           qRgba(centre.red, centre.green, centre.blue, centre.alpha));
  platform::Application->SetIcon(panelview::main_icon.picture());  // no longer the vector's
  // The window on the screen took the new icon at once.
  QVERIFY(window().windowIcon().pixmap(QSize(64, 64)).toImage().constBits() !=
          reinterpret_cast<const uchar*>(teal.data()));
}

void WindowFormTest::start_marks_every_button_but_the_widest_six() {
  create_form(good_picture_);
  show_form();
  QCOMPARE(controls.length(), 124);
  for (std::int32_t i = 0; i < controls.length(); ++i) {
    const platform::rect& b = controls[i].button;
    // The fill leaves out the right column and the bottom row.
    const QPoint inside[] = {{b.left, b.top}, {b.right - 1, b.bottom - 1}};
    for (QPoint at : inside) {
      const platform::rgb expected = (i >= 58 && i <= 63) ? pattern_at(at.x(), at.y()) : grey;
      QVERIFY2(bitmap_at(at) == expected, qPrintable(QString("control %1 at %2,%3").arg(i).arg(at.x()).arg(at.y())));
    }
    QVERIFY2(bitmap_at({b.right, b.bottom}) == pattern_at(b.right, b.bottom), qPrintable(QString("control %1").arg(i)));
  }
  // The window shows the converted picture in its true colours, marks and picture alike.
  for (QPoint at : {centre(controls[4].button), centre(controls[120].button)}) QVERIFY(shown_at(at) == grey);
  for (QPoint at : {centre(controls[58].button), centre(controls[63].button), QPoint(3, 3), QPoint(1500, 1000)})
    QVERIFY2(shown_at(at) == pattern_at(at.x(), at.y()), qPrintable(QString("at %1,%2").arg(at.x()).arg(at.y())));
  // The whole picture painted at once (in bands of rows) is the bitmap, pixel for pixel.
  Form1->SetBounds(0, 0, 1700, 1150);
  QTRY_COMPARE(image().size(), QSize(picture_width, picture_height));
  const QImage shown = image().grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.size(), QSize(picture_width, picture_height));
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x) {
      const platform::rgb want = bitmap_at({x, y});
      if (shown.pixel(x, y) != qRgb(want.red, want.green, want.blue))
        QFAIL(qPrintable(QString("the picture differs at %1,%2").arg(x).arg(y)));
    }
}

void WindowFormTest::mouse_events_reach_the_handlers_data() {
  QTest::addColumn<int>("horizontal");  // scroll position before the press
  QTest::addColumn<int>("vertical");
  QTest::addColumn<QPoint>("at");  // picture pixel
  QTest::addColumn<int>("qt_button");
  QTest::addColumn<int>("keys");
  QTest::addColumn<int>("button");  // TMouseButton the handlers get
  QTest::addColumn<TShiftState>("down_shift");
  QTest::addColumn<TShiftState>("up_shift");

  using platform::mbLeft, platform::mbRight, platform::mbMiddle;
  using platform::ssShift, platform::ssCtrl, platform::ssAlt, platform::ssLeft, platform::ssRight, platform::ssMiddle;
  const int left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton;
  QTest::newRow("left, unscrolled") << 0 << 0 << QPoint(500, 110) << left << 0 << int(mbLeft) << TShiftState{ssLeft}
                                    << TShiftState{};
  QTest::newRow("right with Shift") << 0 << 0 << QPoint(12, 480) << right << int(Qt::ShiftModifier) << int(mbRight)
                                    << TShiftState{ssShift, ssRight} << TShiftState{ssShift};
  QTest::newRow("middle with Ctrl and Alt")
      << 0 << 0 << QPoint(700, 3) << middle << int(Qt::ControlModifier | Qt::AltModifier) << int(mbMiddle)
      << TShiftState{ssCtrl, ssAlt, ssMiddle} << TShiftState{ssCtrl, ssAlt};
  QTest::newRow("scrolled right and down")
      << 700 << 400 << QPoint(1128, 466) << left << 0 << int(mbLeft) << TShiftState{ssLeft} << TShiftState{};
  QTest::newRow("scrolled to the far corner") << 9999 << 9999 << QPoint(1561, 1036) << left << int(Qt::ShiftModifier)
                                              << int(mbLeft) << TShiftState{ssShift, ssLeft} << TShiftState{ssShift};
}

void WindowFormTest::mouse_events_reach_the_handlers() {
  QFETCH(int, horizontal);
  QFETCH(int, vertical);
  QFETCH(QPoint, at);
  QFETCH(int, qt_button);
  QFETCH(int, keys);
  QFETCH(int, button);
  QFETCH(TShiftState, down_shift);
  QFETCH(TShiftState, up_shift);

  create_form(good_picture_);
  show_form();
  record_mouse_calls();
  window().horizontalScrollBar()->setValue(horizontal);
  window().verticalScrollBar()->setValue(vertical);
  const auto qbutton = static_cast<Qt::MouseButton>(qt_button);
  const auto qkeys = static_cast<Qt::KeyboardModifiers>(keys);
  press(at, qbutton, qkeys);
  release(at, qbutton, qkeys);

  QCOMPARE(calls_.size(), std::size_t{2});
  for (const mouse_call& call : calls_) {
    QCOMPARE(int(call.button), button);
    QCOMPARE(QPoint(call.x, call.y), at);
  }
  QVERIFY(calls_[0].down && !calls_[1].down);
  QVERIFY(calls_[0].shift == down_shift);
  QVERIFY(calls_[1].shift == up_shift);
}

// The rules themselves are tested in tests/panel; here what Qt hands in reaches them: its
// buttons, its modifiers as the shift state, and the pixel under the pointer to the edge.
void WindowFormTest::qt_buttons_keys_and_pixels_reach_the_rules() {
  create_form(good_picture_);
  show_form();
  // The right button counts as any button does; the lamp turns red on screen.
  press(centre(controls[5].button), Qt::RightButton);
  release(centre(controls[5].button), Qt::RightButton);
  QVERIFY(controls[5].lit);
  QVERIFY(shown_at(centre(controls[5].lamp)) == red);

  // Qt's Shift is the rules' Shift (group 18 keeps a lit neighbour with it), its Ctrl is not.
  click(centre(controls[118].button));
  click(centre(controls[115].button), Qt::ShiftModifier);
  QVERIFY(controls[118].lit && controls[115].lit);
  click(centre(controls[116].button), Qt::ControlModifier);
  QVERIFY(!controls[118].lit && !controls[115].lit && controls[116].lit);
  QVERIFY(shown_at(centre(controls[115].lamp)) == white);
  QVERIFY(shown_at(centre(controls[116].lamp)) == red);

  // The momentary control 58: a release with Shift keeps it lit, a plain one over it puts it out.
  const QPoint on_58 = centre(controls[58].button);
  reveal(on_58);
  press(on_58);
  release(on_58, Qt::LeftButton, Qt::ShiftModifier);
  QVERIFY(controls[58].lit);
  press(on_58);
  release(on_58, Qt::LeftButton, Qt::ControlModifier);
  QVERIFY(!controls[58].lit);
  QVERIFY(shown_at(centre(controls[58].lamp)) == white);

  // The hit test counts a button's right and bottom edge; one pixel beyond misses.
  const platform::rect& b4 = controls[4].button;
  click(QPoint(b4.right, b4.bottom));
  QVERIFY(controls[4].lit && !controls[5].lit);
  click(QPoint(b4.right + 1, b4.bottom));
  QVERIFY(controls[4].lit);
  click(QPoint(b4.right, b4.bottom + 1));
  QVERIFY(controls[4].lit);
}

namespace {

QRegion lamps(std::initializer_list<int> indices) {
  QRegion region;
  for (int i : indices) {
    const platform::rect& l = controls[i].lamp;
    region += QRect(l.left, l.top, l.right - l.left, l.bottom - l.top);
  }
  return region;
}

}  // namespace

void WindowFormTest::a_press_repaints_just_the_lamps_it_filled() {
  create_form(good_picture_);
  show_form();
  QTest::qWait(50);
  PaintRecorder recorder;
  image().installEventFilter(&recorder);
  // Control 5 puts out all of group 1 (4, 5, 32, 33), then lights itself.
  click(centre(controls[5].button));
  QTRY_VERIFY(!recorder.painted.isEmpty());
  QTest::qWait(50);
  QCOMPARE(recorder.painted, lamps({4, 5, 32, 33}));
  image().removeEventFilter(&recorder);
}

void WindowFormTest::release_outside_the_window_reaches_the_image() {
  create_form(good_picture_);
  show_form();
  record_mouse_calls();
  const QPoint on_58 = centre(controls[58].button);
  reveal(on_58);
  press(on_58);
  QVERIFY(controls[58].lit);
  // Above and left of the window: the press captured the mouse, so the release comes here.
  const QPoint outside = QPoint(-40, -30) - picture_corner();
  QTest::mouseRelease(window().windowHandle(), Qt::LeftButton, {}, QPoint(-40, -30));
  QCOMPARE(calls_.size(), std::size_t{2});
  QVERIFY(!calls_[1].down);
  QCOMPARE(QPoint(calls_[1].x, calls_[1].y), outside);
  QVERIFY(outside.y() < controls[58].button.top);
  QVERIFY(controls[58].lit);
}

void WindowFormTest::only_a_left_press_captures_the_mouse_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("release_arrives");
  QTest::newRow("left") << int(Qt::LeftButton) << true;
  QTest::newRow("right") << int(Qt::RightButton) << false;
  QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

void WindowFormTest::only_a_left_press_captures_the_mouse() {
  QFETCH(int, button);
  QFETCH(bool, release_arrives);
  const auto qbutton = static_cast<Qt::MouseButton>(button);
  create_form(good_picture_);
  show_form();
  record_mouse_calls();
  // Scrolled so that the client area ends in the middle of 58's button: its right half lies
  // under the vertical scroll bar.
  const platform::rect& b = controls[58].button;
  const int middle = (b.left + b.right) / 2;
  window().horizontalScrollBar()->setValue(middle - client_width());
  window().verticalScrollBar()->setValue(b.top - 50);
  const QPoint visible_part(b.left + 3, (b.top + b.bottom) / 2);
  press(visible_part, qbutton);
  QVERIFY(controls[58].lit);
  // Released over the scroll bar, at picture coordinates that lie inside 58's button.
  const QPoint over_the_bar(client_width() + 5, (visible_part + picture_corner()).y());
  const QScrollBar& bar = *window().verticalScrollBar();
  QVERIFY(QRect(bar.mapTo(&window(), QPoint(0, 0)), bar.size()).contains(over_the_bar));
  QVERIFY(b.right >= (over_the_bar - picture_corner()).x());
  QTest::mouseRelease(window().windowHandle(), qbutton, {}, over_the_bar);
  QCOMPARE(calls_.size(), release_arrives ? std::size_t{2} : std::size_t{1});
  // A release over the button without Shift puts the momentary 58 out; one that never came
  // leaves it lit.
  QCOMPARE(controls[58].lit, !release_arrives);

  // Over the visible picture every button's release arrives.
  calls_.clear();
  press(visible_part, qbutton);
  release(visible_part + QPoint(1, 0), qbutton);
  QCOMPARE(calls_.size(), std::size_t{2});
  QVERIFY(!controls[58].lit);
}

void WindowFormTest::double_click_is_a_second_press_with_double() {
  create_form(good_picture_);
  show_form();
  record_mouse_calls();
  const QPoint on_120 = centre(controls[120].button);
  reveal(on_120);
  QTest::mouseDClick(&image(), Qt::LeftButton, {}, on_image(on_120));

  std::vector<TShiftState> downs;
  for (const mouse_call& call : calls_)
    if (call.down) downs.push_back(call.shift);
  QCOMPARE(downs.size(), std::size_t{2});
  QVERIFY(!downs[0].contains(platform::ssDouble));
  QVERIFY(downs[1].contains(platform::ssDouble) && downs[1].contains(platform::ssLeft));
  QCOMPARE(calls_.size(), std::size_t{4});
  // Control 120 toggles: two presses put it out again.
  QVERIFY(!controls[120].lit);
}

namespace {

// The offset along one axis at which the window shows the picture now.
int shown_offset(platform::qt::FormWindow& window, const QScrollBar* bar) {
  const auto& image = dynamic_cast<platform::qt::ImageWidget&>(platform::backend::peer::of(*Form1->Image1));
  return bar == window.horizontalScrollBar() ? -image.placement().content.left : -image.placement().content.top;
}

// The offsets the picture is shown at while `until` is not yet true, each one once, for at most
// `milliseconds`.
std::vector<int> offsets_while(platform::qt::FormWindow& window, const QScrollBar* bar,
                               const std::function<bool()>& until, int milliseconds) {
  std::vector<int> seen{shown_offset(window, bar)};
  QElapsedTimer clock;
  clock.start();
  while (!until() && clock.elapsed() < milliseconds) {
    QTest::qWait(5);
    if (shown_offset(window, bar) != seen.back()) seen.push_back(shown_offset(window, bar));
  }
  return seen;
}

QRect scroll_bar_part(QScrollBar& bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.upsideDown = false;
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

}  // namespace

void WindowFormTest::smooth_steps_glide_and_tracking_follows_the_thumb() {
  create_form(good_picture_);
  show_form();
  for (QScrollBar* bar : {window().horizontalScrollBar(), window().verticalScrollBar()}) {
    bar->setValue(0);
    // A click in the trough: the bar takes its step at once, the picture follows in steps.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(bar->value(), bar->pageStep());
    const std::vector<int> glide = offsets_while(
        window(), bar, [&] { return shown_offset(window(), bar) == bar->pageStep(); }, 2000);
    QCOMPARE(glide.front(), 0);  // no jump
    QCOMPARE(glide.back(), bar->pageStep());
    QVERIFY2(glide.size() >= 4, qPrintable(QString("%1 steps").arg(glide.size() - 1)));
    QVERIFY(std::is_sorted(glide.begin(), glide.end()));

    // Two arrow clicks in quick succession add up.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QTRY_COMPARE(shown_offset(window(), bar), bar->pageStep() - 2 * bar->singleStep());

    // Dragging the thumb moves the picture at once, and stops a glide that is under way.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->setSliderDown(true);
    bar->setSliderPosition(40);
    QCOMPARE(bar->value(), 40);
    QCOMPARE(shown_offset(window(), bar), 40);
    QTest::qWait(250);
    QCOMPARE(shown_offset(window(), bar), 40);
    bar->setSliderDown(false);
  }
  // The picture follows: picture pixel (40, 40) is at the client origin now.
  QCOMPARE(picture_corner(), QPoint(-40, -40));
}

void WindowFormTest::holding_an_arrow_or_the_trough_scrolls_to_its_end_and_stops() {
  create_form(good_picture_);
  show_form();
  // A small window, so that the trough holds several pages.
  Form1->SetBounds(192, 158, 400, 300);
  QTRY_VERIFY(window().verticalScrollBar()->maximum() > 2 * window().verticalScrollBar()->pageStep());
  QScrollBar& bar = *window().verticalScrollBar();

  // Held in the trough three quarters down: the picture moves toward the pointer, never
  // back, and comes to rest where the thumb has reached the pointer.
  bar.setValue(0);
  const QRect groove = scroll_bar_part(bar, QStyle::SC_ScrollBarGroove);
  const QPoint in_trough(groove.center().x(), groove.top() + groove.height() * 3 / 4);
  QTest::mousePress(&bar, Qt::LeftButton, {}, in_trough);
  const std::vector<int> held = offsets_while(
      window(), &bar, [] { return false; }, 1500);
  const QRect thumb = scroll_bar_part(bar, QStyle::SC_ScrollBarSlider);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, in_trough);
  QVERIFY2(std::is_sorted(held.begin(), held.end()), "the picture moved back");
  QCOMPARE(held.back(), bar.value());
  QVERIFY2(thumb.contains(in_trough), "the thumb stopped short of the pointer");
  QVERIFY(held.size() >= 4);
  QTest::qWait(200);
  QCOMPARE(shown_offset(window(), &bar), held.back());

  // Held on the lower arrow: the picture reaches the end while the button is still down.
  bar.setValue(0);
  const QPoint on_arrow = scroll_bar_part(bar, QStyle::SC_ScrollBarAddLine).center();
  QTest::mousePress(&bar, Qt::LeftButton, {}, on_arrow);
  const std::vector<int> arrow = offsets_while(
      window(), &bar, [&] { return shown_offset(window(), &bar) == bar.maximum(); }, 8000);
  const int reached_while_held = shown_offset(window(), &bar);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, on_arrow);
  QCOMPARE(reached_while_held, bar.maximum());
  QVERIFY(std::is_sorted(arrow.begin(), arrow.end()));
}

void WindowFormTest::broken_picture_gives_the_box_then_an_inert_window_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing") << 0 << "Cannot open file HC-2.bmp.";
  QTest::newRow("not a bitmap") << 1 << "Bitmap image is not valid.";
  QTest::newRow("cut short") << 2 << "Stream read error.";
}

void WindowFormTest::broken_picture_gives_the_box_then_an_inert_window() {
  QFETCH(int, kind);
  QFETCH(QString, message);
  std::optional<QByteArray> picture;  // missing
  if (kind == 1) picture = QByteArray("This is a text file, not a picture.\n");
  if (kind == 2) picture = good_picture_.left(good_picture_.size() / 2);

  BoxCloser closer;
  create_form(picture);
  QCOMPARE(closer.seen.size(), std::size_t{1});
  const box_seen& box = closer.seen.front();
  QCOMPARE(box.text, message);
  QCOMPARE(box.title, QString::fromStdString(platform::Application->Title()));
  QCOMPARE(box.title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons, 1);
  QVERIFY(box.ok_button);
  QVERIFY(!box.has_parent);
  QVERIFY(!box.form_visible);

  // The window opens with an empty image of its designed size, and clicks do nothing.
  show_form();
  QCOMPARE(window().windowTitle(), QString("Yamaha Electone HC-2"));
  QCOMPARE(image().placement().content, (platform::rect{0, 0, 745, 900}));
  QVERIFY(Form1->Image1->Picture().Bitmap().Empty());
  QCOMPARE(controls.length(), 0);
  record_mouse_calls();
  QTest::mouseClick(&image(), Qt::LeftButton, {}, QPoint(500, 110));
  QTest::mouseClick(&image(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
  QCOMPARE(calls_.size(), std::size_t{4});
  QCOMPARE(controls.length(), 0);
  QCOMPARE(closer.seen.size(), std::size_t{1});
  // The empty image shows the form's colour.
  for (QPoint at : {QPoint(0, 0), QPoint(500, 110), QPoint(744, 899)})
    QVERIFY(shown_at(at) == (platform::rgb{240, 240, 240}));
}

void WindowFormTest::exception_from_a_handler_is_shown_and_the_program_goes_on() {
  create_form(good_picture_);
  show_form();
  // A group number outside the group table makes the press raise the range error.
  controls[4].group = 21;
  BoxCloser closer;
  QTest::mouseClick(&image(), Qt::LeftButton, {}, on_image(centre(controls[4].button)));
  QCOMPARE(closer.seen.size(), std::size_t{1});
  QCOMPARE(closer.seen[0].text, QString("Range check error."));
  QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
  QVERIFY(!closer.seen[0].has_parent);
  QVERIFY(window().isVisible());

  controls[4].group = 1;
  QTest::mouseClick(&image(), Qt::LeftButton, {}, on_image(centre(controls[4].button)));
  QVERIFY(controls[4].lit);
  QVERIFY(shown_at(centre(controls[4].lamp)) == red);
  QCOMPARE(closer.seen.size(), std::size_t{1});

  // A message that ends with a full stop gets no second one; the release handler is guarded too.
  Form1->Image1->OnMouseUp = [](platform::TObject*, platform::TMouseButton, TShiftState, std::int32_t, std::int32_t) {
    throw platform::Exception("Already complete.");
  };
  QTest::mouseClick(&image(), Qt::LeftButton, {}, on_image(centre(controls[5].button)));
  QCOMPARE(closer.seen.size(), std::size_t{2});
  QCOMPARE(closer.seen[1].text, QString("Already complete."));
  QVERIFY(controls[5].lit);
}

// Qt's bars come and go at the sizes where the core's rule says they are needed, with the
// core's pages and ranges, and the viewport that Qt lays out beside them is the core's page.
void WindowFormTest::scroll_bars_come_and_go_where_the_core_says() {
  create_form(good_picture_);
  show_form();
  platform::qt::FormWindow& form = window();
  const QSize room = form.size();  // the client area without bars: the window has no frame
  const platform::scroll_bar_thickness thickness{form.horizontalScrollBar()->sizeHint().height(),
                                                 form.verticalScrollBar()->sizeHint().width()};
  const int w = room.width(), h = room.height();
  const int beside = thickness.vertical, below = thickness.horizontal;
  // Each threshold from both sides, growing and shrinking.
  const QSize contents[] = {{w, h},
                            {w + 1, h - below},
                            {w + 1, h - below + 1},
                            {w + 1, h - below},
                            {w - beside, h + 1},
                            {w - beside + 1, h + 1},
                            {w - beside, h + 1},
                            {w, h},
                            {w + 1, h + 1},
                            {w - beside, h - below},
                            {1562, 1037},
                            {10, 10}};
  for (const QSize content : contents) {
    const QString name = QString("%1 x %2").arg(content.width()).arg(content.height());
    Form1->Image1->SetWidth(content.width());
    Form1->Image1->SetHeight(content.height());
    const platform::scroll_bars_layout core =
        platform::lay_out_scroll_bars({content.width(), content.height()}, {w, h}, thickness);
    // Qt lays its bars out once the resize has been handled.
    const auto as_the_core_says = [&] {
      return form.horizontalScrollBar()->isVisible() == core.needed[0] &&
             form.verticalScrollBar()->isVisible() == core.needed[1] &&
             form.horizontalScrollBar()->maximum() == core.range[0] &&
             form.verticalScrollBar()->maximum() == core.range[1] &&
             form.viewport()->size() == QSize(core.page[0], core.page[1]);
    };
    QTRY_VERIFY2(as_the_core_says(), qPrintable(name));
  }
}

// A turn of Qt's wheel, over the content or over a bar, reaches the core with the
// application's lines a notch and the keys held, and the core's Linux row decides: three
// lines of 20 pixels, Shift a page, Ctrl a step of the zoom about the pointer.
void WindowFormTest::the_wheel_reaches_the_core_over_the_content_and_the_bars_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("keys");
  QTest::addColumn<bool>("over_the_bar");
  QTest::addColumn<int>("moved");  // how far the content then stands down, -1 for a page
  QTest::addColumn<int>("zoom");   // the zoom then, in per cent
  QTest::newRow("three lines") << 3 << 0 << false << 60 << 100;
  QTest::newRow("one line, over the bar") << 1 << 0 << true << 20 << 100;
  QTest::newRow("five lines") << 5 << 0 << false << 100 << 100;
  QTest::newRow("Shift pages") << 3 << int(Qt::ShiftModifier) << false << -1 << 100;
  QTest::newRow("Ctrl zooms") << 3 << int(Qt::ControlModifier) << false << 0 << 90;
  QTest::newRow("Ctrl zooms over the bar too") << 3 << int(Qt::ControlModifier) << true << 0 << 90;
}

void WindowFormTest::the_wheel_reaches_the_core_over_the_content_and_the_bars() {
  QFETCH(int, lines);
  QFETCH(int, keys);
  QFETCH(bool, over_the_bar);
  QFETCH(int, moved);
  QFETCH(int, zoom);
  create_form(good_picture_);
  show_form();
  platform::qt::FormWindow& form = window();
  QScrollBar& bar = *form.verticalScrollBar();
  QCOMPARE(bar.singleStep(), platform::line_step(platform::backend::application().screen_dpi(), 96));
  const int lines_before = QApplication::wheelScrollLines();
  QApplication::setWheelScrollLines(lines);
  bar.setValue(300);
  QTRY_COMPARE(shown_offset(form, &bar), 300);
  // A notch towards the user, at the client area's top-left pixel: a zoom keeps the picture
  // point there where it is.
  QWidget& target = over_the_bar ? static_cast<QWidget&>(bar) : *form.viewport();
  const QPointF at = over_the_bar ? QPointF(bar.width() / 2.0, 3) : QPointF(0, 0);
  const QPoint corner_before = picture_corner();
  QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    static_cast<Qt::KeyboardModifiers>(keys), Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &event);
  QApplication::setWheelScrollLines(lines_before);
  const int expected = std::min(moved < 0 ? 300 + form.viewport()->height() : 300 + moved, bar.maximum());
  const int width = static_cast<int>(std::ceil(picture_width * zoom / 100.0));
  QCOMPARE(form.horizontalScrollBar()->maximum(), width - client_width());
  if (zoom == 100) {
    QCOMPARE(bar.value(), expected);
    QCOMPARE(shown_offset(form, &bar), expected);  // the content follows at once
  } else {
    // The picture pixel at the client's corner stays there, within the rounding of a pixel.
    QVERIFY(std::abs(picture_corner().y() * 100 / zoom - corner_before.y()) <= 1);
  }
}

// The page keys scroll as the core's table says, the arrows and Home move the focus among the
// panel's buttons instead, and Ctrl with Plus, Minus and 0 zooms.
void WindowFormTest::the_keys_reach_the_core() {
  create_form(good_picture_);
  show_form();
  QVERIFY(window().hasFocus());
  QScrollBar& down = *window().verticalScrollBar();
  QScrollBar& across = *window().horizontalScrollBar();
  QTest::keyClick(&window(), Qt::Key_PageDown);
  QTRY_COMPARE(shown_offset(window(), &down), window().viewport()->height());  // a step glides on a Smooth bar
  QTest::keyClick(&window(), Qt::Key_PageUp);
  QTRY_COMPARE(shown_offset(window(), &down), 0);
  // Six stops on, the selector of 4, 5, 32 and 33: the arrows, Home and End stay in view.
  const platform::backend::ImageClient& parts = image().client();
  for (int stop = 0; stop < 6; ++stop) QTest::keyClick(&window(), Qt::Key_Tab);
  QCOMPARE(parts.focused_part(), 4);
  QTest::keyClick(&window(), Qt::Key_Right);
  QCOMPARE(parts.focused_part(), 5);
  QTest::keyClick(&window(), Qt::Key_End);
  QCOMPARE(parts.focused_part(), 33);
  QTest::keyClick(&window(), Qt::Key_Home);
  QCOMPARE(parts.focused_part(), 4);
  QTest::qWait(200);
  QCOMPARE(shown_offset(window(), &across), 0);
  const int natural = across.maximum();
  QTest::keyClick(&window(), Qt::Key_Plus, Qt::ControlModifier);
  QCOMPARE(across.maximum(), static_cast<int>(std::ceil(picture_width * 1.1)) - client_width());
  QTest::keyClick(&window(), Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&window(), Qt::Key_Minus, Qt::ControlModifier);
  QCOMPARE(across.maximum(), static_cast<int>(std::ceil(picture_width * 0.9)) - client_width());
  QTest::keyClick(&window(), Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(across.maximum(), natural);
}

namespace {

// Sends a key's press or release to `target` as Qt's window system would, with `repeat` as Qt
// marks the events sent while a key is held; whether the window took it.
bool send_key(QWidget& target, QEvent::Type type, int key, Qt::KeyboardModifiers keys, bool repeat = false) {
  QKeyEvent event(type, key, keys, QString(), repeat);
  QApplication::sendEvent(&target, &event);
  return event.isAccepted();
}

}  // namespace

// Tab and Shift+Tab reach the core, which moves the focus through the panel's sections, rather
// than Qt's chain of widgets; a key that the core does not take is left to Qt.
void WindowFormTest::tab_and_shift_tab_move_the_focus_and_other_keys_are_left_to_qt() {
  create_form(good_picture_);
  show_form();
  const platform::backend::ImageClient& parts = image().client();
  QCOMPARE(parts.focused_part(), 16);  // the first stop
  QTest::keyClick(&window(), Qt::Key_Tab);
  QCOMPARE(parts.focused_part(), 15);
  QVERIFY(window().hasFocus());
  // Shift+Tab arrives as Backtab, with or without Shift, or on some systems as Tab with Shift.
  QTest::keyClick(&window(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(parts.focused_part(), 16);
  QTest::keyClick(&window(), Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(parts.focused_part(), 121);  // round to the last stop, the counter
  QTest::keyClick(&window(), Qt::Key_Backtab);
  QCOMPARE(parts.focused_part(), 120);
  QVERIFY(window().hasFocus());
  // Not even a widget beside the image that takes the keyboard gets Qt's focus by Tab.
  QWidget beside(window().viewport());
  beside.setFocusPolicy(Qt::StrongFocus);
  beside.setGeometry(0, 0, 10, 10);
  beside.show();
  QTest::keyClick(&window(), Qt::Key_Tab);
  QCOMPARE(parts.focused_part(), 121);
  QVERIFY(window().hasFocus());
  QTest::keyClick(&window(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(parts.focused_part(), 120);
  QVERIFY(window().hasFocus());

  // Taken keys are accepted; a key of no meaning, or one with Ctrl or Alt, is ignored, and
  // so is its release.
  QVERIFY(send_key(window(), QEvent::KeyPress, Qt::Key_Tab, {}));
  QVERIFY(!send_key(window(), QEvent::KeyRelease, Qt::Key_Tab, {}));
  QVERIFY(!send_key(window(), QEvent::KeyPress, Qt::Key_A, {}));
  QVERIFY(!send_key(window(), QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier));
  QVERIFY(!send_key(window(), QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier));
  QCOMPARE(parts.focused_part(), 121);  // only the plain Tab moved on
}

void WindowFormTest::space_and_enter_press_on_key_down_and_release_on_key_up_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("keys");
  QTest::addColumn<TShiftState>("held");  // the keys that the handlers get with both
  QTest::newRow("Space") << int(Qt::Key_Space) << 0 << TShiftState{};
  QTest::newRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << TShiftState{platform::ssShift};
  QTest::newRow("Return") << int(Qt::Key_Return) << 0 << TShiftState{};
  QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << TShiftState{};
}

// The key's press is a left press at the focused button's middle and its release the release
// there, each with the Shift of its moment; the presses and releases that Qt sends while the
// key is held press nothing more.
void WindowFormTest::space_and_enter_press_on_key_down_and_release_on_key_up() {
  QFETCH(int, key);
  QFETCH(int, keys);
  QFETCH(TShiftState, held);
  const auto modifiers = static_cast<Qt::KeyboardModifiers>(keys);
  create_form(good_picture_);
  show_form();
  QTest::keyClick(&window(), Qt::Key_Tab);  // to control 15, a stand-alone button
  record_mouse_calls();
  const QPoint middle = centre(controls[15].button);

  QVERIFY(send_key(window(), QEvent::KeyPress, key, modifiers));
  QCOMPARE(calls_.size(), std::size_t{1});
  QVERIFY(calls_[0].down);
  QCOMPARE(int(calls_[0].button), int(platform::mbLeft));
  TShiftState pressed = held;
  pressed.include(platform::ssLeft);
  QVERIFY(calls_[0].shift == pressed);
  QCOMPARE(QPoint(calls_[0].x, calls_[0].y), middle);
  QVERIFY(controls[15].lit);

  for (int again = 0; again < 3; ++again) {
    send_key(window(), QEvent::KeyRelease, key, modifiers, true);
    send_key(window(), QEvent::KeyPress, key, modifiers, true);
  }
  QCOMPARE(calls_.size(), std::size_t{1});
  QVERIFY(controls[15].lit);

  QVERIFY(send_key(window(), QEvent::KeyRelease, key, modifiers));
  QCOMPARE(calls_.size(), std::size_t{2});
  QVERIFY(!calls_[1].down);
  QVERIFY(calls_[1].shift == held);
  QCOMPARE(QPoint(calls_[1].x, calls_[1].y), middle);
}

void WindowFormTest::the_focus_ring_is_drawn_in_the_palettes_highlight_outside_the_button_data() {
  QTest::addColumn<int>("zoom");
  QTest::addColumn<int>("ring");  // its width in device pixels
  QTest::newRow("100 %") << 100 << 2;
  QTest::newRow("200 %") << 200 << 4;
}

// Once the keyboard has moved the focus, the window shows the ring around the focused button,
// outside its rectangle, in the highlight colour of the window's palette, also after the
// palette changes; the picture itself never holds it.
void WindowFormTest::the_focus_ring_is_drawn_in_the_palettes_highlight_outside_the_button() {
  QFETCH(int, zoom);
  QFETCH(int, ring);
  create_form(good_picture_);
  show_form();
  const auto set_highlight = [this](QColor colour) {
    QPalette palette = window().palette();
    palette.setColor(QPalette::Highlight, colour);
    window().setPalette(palette);
  };
  const QColor first(10, 220, 60), second(200, 30, 150);
  set_highlight(first);
  platform::picture_mapping mapping(platform::picture_mapping::ratio_unit, 100);

  // The pixels of the widget around control `control`'s button, from a fresh grab: just
  // outside each edge, at the ring's outer edge, beyond it, and just inside.
  struct ring_seen {
    std::vector<QRgb> ring, beyond, inside;
  };
  const auto around = [&](int control) {
    const platform::rect& b = controls[control].button;
    const platform::rect& content = image().placement().content;
    const auto [left, right] = mapping.device_span(b.left, b.right + 1);
    const auto [top, bottom] = mapping.device_span(b.top, b.bottom + 1);
    const QPoint shift = QPoint(content.left, content.top) - image().pos();
    const int l = static_cast<int>(left) + shift.x(), r = static_cast<int>(right) + shift.x();
    const int t = static_cast<int>(top) + shift.y(), d = static_cast<int>(bottom) + shift.y();
    const int x = (l + r) / 2, y = (t + d) / 2;
    const QImage shot = image().grab().toImage();
    const auto at = [&](int px, int py) { return shot.pixel(px, py) | 0xFF000000u; };
    return ring_seen{{at(l - 1, y), at(l - ring, y), at(r, y), at(r + ring - 1, y), at(x, t - 1), at(x, t - ring),
                      at(x, d), at(x, d + ring - 1)},
                     {at(l - ring - 1, y), at(r + ring, y), at(x, t - ring - 1), at(x, d + ring)},
                     {at(l, y), at(r - 1, y), at(x, t), at(x, d - 1)}};
  };
  const auto all_of = [](const std::vector<QRgb>& pixels, QColor colour) {
    return std::all_of(pixels.begin(), pixels.end(), [&](QRgb pixel) { return pixel == colour.rgb(); });
  };
  const auto none_of = [](const std::vector<QRgb>& pixels, QColor colour) {
    return std::none_of(pixels.begin(), pixels.end(), [&](QRgb pixel) { return pixel == colour.rgb(); });
  };

  // No ring before the keyboard is used, though control 16 has the focus.
  QCOMPARE(image().client().focused_part(), 16);
  QVERIFY2(none_of(around(16).ring, first), "a ring before the keyboard was used");

  const auto level = std::find(platform::zoom_levels.begin(), platform::zoom_levels.end(), zoom);
  for (auto steps = level - platform::zoom_levels.begin() - std::ptrdiff_t{platform::natural_zoom_index}; steps > 0;
       --steps)
    QTest::keyClick(&window(), Qt::Key_Plus, Qt::ControlModifier);
  mapping = platform::picture_mapping(platform::picture_mapping::ratio_unit, zoom);
  QCOMPARE(image().placement().content.right - image().placement().content.left, mapping.device_size(picture_width));
  // Back to the picture's corner, so that all the pixels looked at are in the client area.
  window().horizontalScrollBar()->setValue(0);
  window().verticalScrollBar()->setValue(0);
  // Tab and back: the focus on control 16 again, scrolled into view, with the ring.
  QTest::keyClick(&window(), Qt::Key_Tab);
  QTest::keyClick(&window(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(image().client().focused_part(), 16);
  const ring_seen on_16 = around(16);
  QVERIFY2(all_of(on_16.ring, first), "the ring around control 16");
  QVERIFY2(none_of(on_16.beyond, first), "the ring is wider than it should be");
  QVERIFY2(none_of(on_16.inside, first), "the ring covers the button");
  // The bitmap holds the picture's own pixels where the ring is shown.
  const platform::rect& b = controls[16].button;
  for (const QPoint at : {QPoint(b.left - 1, b.top + 5), QPoint(b.right + 1, b.top + 5), QPoint(b.left + 5, b.top - 1)})
    QVERIFY(bitmap_at(at) == pattern_at(at.x(), at.y()));

  // A new palette: the ring, moved on to control 15, takes its highlight.
  set_highlight(second);
  QTest::keyClick(&window(), Qt::Key_Tab);
  const ring_seen on_15 = around(15);
  QVERIFY2(all_of(on_15.ring, second), "the ring in the new highlight");
  const ring_seen left_behind = around(16);
  QVERIFY2(none_of(left_behind.ring, first) && none_of(left_behind.ring, second), "the old ring is gone");
}

// Zoomed, the window shows what the core's mapping draws, pixel for pixel: at 200 % each
// picture pixel is a solid square of four, at 150 % the sharp blend; and a click on the
// device pixel of a button's edge lights it.
void WindowFormTest::the_zoomed_picture_is_painted_as_the_core_draws_it_data() {
  QTest::addColumn<int>("zoom");
  QTest::newRow("200 %") << 200;
  QTest::newRow("150 %") << 150;
  QTest::newRow("67 %") << 67;
}

void WindowFormTest::the_zoomed_picture_is_painted_as_the_core_draws_it() {
  QFETCH(int, zoom);
  create_form(good_picture_);
  show_form();
  const auto level = std::find(platform::zoom_levels.begin(), platform::zoom_levels.end(), zoom);
  const auto steps =
      (level - platform::zoom_levels.begin()) - static_cast<std::ptrdiff_t>(platform::natural_zoom_index);
  for (std::ptrdiff_t step = 0; step < std::abs(steps); ++step)
    QTest::keyClick(&window(), steps > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
  const platform::picture_mapping mapping(platform::picture_mapping::ratio_unit, zoom);
  QCOMPARE(image().placement().content.right - image().placement().content.left, mapping.device_size(picture_width));
  window().horizontalScrollBar()->setValue(200);
  window().verticalScrollBar()->setValue(100);
  QTest::qWait(50);
  // What the window shows is what the core renders of the same pixels.
  const QImage shown = image().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const platform::rect& content = image().placement().content;
  const int width = shown.width(), height = shown.height();
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(width) * height);
  platform::render_scratch scratch;
  const QPoint from = image().pos() - QPoint(content.left, content.top);
  platform::render_picture(Form1->Image1->Picture().Bitmap(), mapping,
                           {from.x(), from.y(), from.x() + width, from.y() + height}, expected.data(), width, scratch);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (shown.pixel(x, y) != expected[static_cast<std::size_t>(y) * width + x])
        QFAIL(qPrintable(QString("the window differs at %1,%2").arg(x).arg(y)));
  // The first device pixel of control 4's left edge lights it; the one before does not.
  const platform::rect& b = controls[4].button;
  const std::int64_t left = mapping.device_span(b.left, b.right + 1).first;
  const std::int64_t top = mapping.device_span(b.top, b.bottom + 1).first;
  window().horizontalScrollBar()->setValue(static_cast<int>(left) - 100);
  window().verticalScrollBar()->setValue(static_cast<int>(top) - 100);
  const auto on_widget = [&](std::int64_t x, std::int64_t y) {
    const platform::rect& now = image().placement().content;
    return QPoint(static_cast<int>(x) + now.left, static_cast<int>(y) + now.top) - image().pos();
  };
  QTest::mouseClick(&image(), Qt::LeftButton, {}, on_widget(left - 1, top + 3));
  QVERIFY(!controls[4].lit);
  QTest::mouseClick(&image(), Qt::LeftButton, {}, on_widget(left, top + 3));
  QVERIFY(controls[4].lit);
}

// One finger is one press, as the mouse's: the first finger to touch owns it, a second one
// presses nothing, and lifting the first, wherever it is, releases; Qt makes no mouse events of
// the touches (a synthesized press would reach the handlers too). A touch that the window
// system cancels owns nothing any more. Xvfb has no touch screen, so Qt's own synthesized touch
// events stand in for one.
void WindowFormTest::one_finger_presses_a_second_is_ignored_and_lifting_anywhere_releases() {
  create_form(good_picture_);
  show_form();
  Form1->SetBounds(0, 0, 1700, 1150);  // the whole picture, at the window's corner
  QTRY_COMPARE(image().size(), QSize(picture_width, picture_height));
  record_mouse_calls();
  static QPointingDevice* const screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
  const auto in_window = [this](QPoint picture) { return image().mapTo(&window(), on_image(picture)); };
  const QPoint on_58 = centre(controls[58].button), on_59 = centre(controls[59].button);

  QTest::touchEvent(&window(), screen).press(0, in_window(on_58));
  QCOMPARE(calls_.size(), std::size_t{1});
  QVERIFY(calls_[0].down);
  QCOMPARE(int(calls_[0].button), int(platform::mbLeft));
  QVERIFY(calls_[0].shift == TShiftState{platform::ssLeft});
  QCOMPARE(QPoint(calls_[0].x, calls_[0].y), on_58);
  QVERIFY(controls[58].lit);  // the momentary button, lit while the finger is down

  QTest::touchEvent(&window(), screen).stationary(0).press(1, in_window(on_59));
  QTest::touchEvent(&window(), screen).stationary(0).release(1, in_window(on_59));
  QCOMPARE(calls_.size(), std::size_t{1});
  QVERIFY(!controls[59].lit);

  // Lifted above and left of the window, the first finger releases there.
  const QPoint outside(-40, -30);
  QTest::touchEvent(&window(), screen).move(0, outside);
  QTest::touchEvent(&window(), screen).release(0, outside);
  QCOMPARE(calls_.size(), std::size_t{2});
  QVERIFY(!calls_[1].down);
  QVERIFY(calls_[1].shift == TShiftState{});
  QCOMPARE(QPoint(calls_[1].x, calls_[1].y), outside - picture_corner());
  QVERIFY(controls[58].lit);  // not released over it

  // Cancelled while down, a touch releases nothing; the next finger presses.
  QTest::touchEvent(&window(), screen).press(2, in_window(on_59));
  QCOMPARE(calls_.size(), std::size_t{3});
  QTouchEvent cancel(QEvent::TouchCancel, screen);
  QApplication::sendEvent(&image(), &cancel);
  QTest::touchEvent(&window(), screen).stationary(2).press(3, in_window(on_58));
  QCOMPARE(calls_.size(), std::size_t{4});
  QVERIFY(calls_[3].down);
  QCOMPARE(QPoint(calls_[3].x, calls_[3].y), on_58);
  QTest::touchEvent(&window(), screen).stationary(3).release(2, in_window(on_59));
  QCOMPARE(calls_.size(), std::size_t{4});
  QTest::touchEvent(&window(), screen).release(3, in_window(on_58));
  QCOMPARE(calls_.size(), std::size_t{5});
  QVERIFY(!calls_[4].down);
  QVERIFY(!controls[58].lit);  // released over it without Shift
}

// Qt's accessibility sees the image as a graphic with one child per button: each with its
// role, name and state from the core, its rectangle on the screen, which follows scrolling and
// the zoom, a hit test, and the press action, which presses as a click without Shift and moves
// the focus to the pressed button. Qt's offscreen platform has no active accessibility, so
// what Qt tells a screen reader of the changes is checked through AT-SPI
// (accessibility_test.sh).
void WindowFormTest::a_screen_reader_reads_the_parts_where_they_are_and_presses_them() {
  create_form(good_picture_);
  show_form();
  QVERIFY(QTest::qWaitForWindowActive(&window()));
  record_mouse_calls();
  QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(&image());
  QVERIFY(panel);
  QCOMPARE(panel->role(), QAccessible::Graphic);
  QCOMPARE(panel->text(QAccessible::Name), QString("Control panel"));
  QCOMPARE(panel->childCount(), 124);

  struct accessible_case {
    int control;
    QAccessible::Role role;
    bool checkable;
  };
  const accessible_case cases[] = {
      {16, QAccessible::CheckBox, true}, {4, QAccessible::RadioButton, true}, {117, QAccessible::RadioButton, true},
      {58, QAccessible::Button, false},  {119, QAccessible::Button, false},   {103, QAccessible::Button, false},
  };
  const platform::image_parts described = panel_access::panel_parts();
  for (const accessible_case& c : cases) {
    const QString where = QString("control %1").arg(c.control);
    QAccessibleInterface* child = panel->child(c.control);
    QVERIFY2(child && child->isValid(), qPrintable(where));
    QCOMPARE(child->role(), c.role);
    QCOMPARE(child->text(QAccessible::Name),
             QString::fromStdString(described.parts[static_cast<std::size_t>(c.control)].name));
    QCOMPARE(bool(child->state().checkable), c.checkable);
    QVERIFY2(child->state().focusable && !child->state().checked, qPrintable(where));
    QCOMPARE(bool(child->state().focused), c.control == 16);  // the first stop, in the active window
    QCOMPARE(child->parent(), panel);
    QCOMPARE(panel->indexOfChild(child), c.control);
    QCOMPARE(panel->child(c.control), child);  // the same interface, with the same id, each time
    QCOMPARE(child->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  }
  QCOMPARE(panel->focusChild(), panel->child(16));
  // Control 58 lies right of the client area as the window opens.
  QVERIFY(panel->child(58)->state().offscreen);
  QVERIFY(!panel->child(4)->state().offscreen);

  // Control 4's rectangle, every edge inclusive, on the screen; it moves with the bars and grows
  // with the zoom. The hit test finds it there.
  const platform::rect& b4 = controls[4].button;
  const auto expected_rect = [&](int scale) {
    const QPoint corner = picture_corner();
    return QRect(window().viewport()->mapToGlobal(QPoint(b4.left * scale, b4.top * scale) + corner),
                 QSize((b4.right + 1 - b4.left) * scale, (b4.bottom + 1 - b4.top) * scale));
  };
  QAccessibleInterface* four = panel->child(4);
  QCOMPARE(four->rect(), expected_rect(1));
  QCOMPARE(panel->childAt(four->rect().center().x(), four->rect().center().y()), four);
  QCOMPARE(panel->childAt(four->rect().right() + 3, four->rect().center().y()), nullptr);
  window().horizontalScrollBar()->setValue(50);
  QCOMPARE(four->rect(), expected_rect(1));
  QCOMPARE(four->rect().left(), window().viewport()->mapToGlobal(QPoint(b4.left - 50, 0)).x());
  window().horizontalScrollBar()->setValue(0);
  for (int step = 0; step < 5; ++step) QTest::keyClick(&window(), Qt::Key_Plus, Qt::ControlModifier);
  window().horizontalScrollBar()->setValue(0);
  window().verticalScrollBar()->setValue(0);
  QCOMPARE(four->rect(), expected_rect(2));  // 200 %
  QTest::keyClick(&window(), Qt::Key_0, Qt::ControlModifier);
  window().horizontalScrollBar()->setValue(0);
  window().verticalScrollBar()->setValue(0);

  // The press action on control 5, while a click has lit control 4 of the same selector.
  click(centre(b4));
  QVERIFY(controls[4].lit && four->state().checked && four->state().focused);
  calls_.clear();
  QAccessibleInterface* five = panel->child(5);
  five->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(calls_.size(), std::size_t{2});
  QVERIFY(calls_[0].down && calls_[0].shift == TShiftState{platform::ssLeft});
  QVERIFY(!calls_[1].down && calls_[1].shift == TShiftState{});
  QCOMPARE(QPoint(calls_[0].x, calls_[0].y), centre(controls[5].button));
  QVERIFY(controls[5].lit && !controls[4].lit);
  QVERIFY(shown_at(centre(controls[5].lamp)) == red);
  QVERIFY(five->state().checked && five->state().focused);
  QVERIFY(!four->state().checked && !four->state().focused);

  // Parts described anew replace the children: the old ones go with their ids.
  const QAccessible::Id old_id = QAccessible::uniqueId(five);
  panel_access::describe_panel(*Form1->Image1);
  QCOMPARE(QAccessible::accessibleInterface(old_id), nullptr);
  QCOMPARE(panel->childCount(), 124);
  QVERIFY(panel->child(5) && panel->child(5)->state().checked);
}

int main(int argc, char** argv) {
  // The offscreen platform needs no display; the program's own application object is used.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::Application->Initialize();
  WindowFormTest test;
  const int result = QTest::qExec(&test, argc, argv);
  platform::Application->Done();
  return result;
}

#include "test_window_form.moc"
