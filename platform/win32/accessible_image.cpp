// What a screen reader reads of an image on Windows (see accessible_image.h).

#include "platform/win32/accessible_image.h"

#include <algorithm>
#include <string>

#include "platform/os/utf16.h"
#include "platform/win32/image_view.h"

namespace platform::win32 {

namespace {

// The functions of oleacc.dll, ole32.dll and oleaut32.dll that the object needs, found at the
// first WM_GETOBJECT. The manifest names systems back to Vista, which have all of them; they
// are looked up so that no start of the program loads them.
struct accessibility_library {
  LRESULT(WINAPI* lresult_from_object)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* create_std_accessible_object)(HWND, LONG, REFIID, void**) = nullptr;
  HRESULT(WINAPI* co_initialize_ex)(void*, DWORD) = nullptr;
  void(WINAPI* co_uninitialize)() = nullptr;
  HRESULT(WINAPI* co_disconnect_object)(IUnknown*, DWORD) = nullptr;
  BSTR(WINAPI* sys_alloc_string_len)(const OLECHAR*, UINT) = nullptr;
  bool com_started = false;  // this thread's COM, which end_accessibility ends
};

accessibility_library library;
bool loaded = false;
bool missing = false;  // Windows lacks the library: it is not looked for again

// The DLL `name` from the system's folder (never one that lies beside the program).
HMODULE load_system_library(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

template <typename Function>
bool look_up(HMODULE module, const char* name, Function& function) {
  function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
  return function != nullptr;
}

// Loads the library once; false when Windows lacks any of it.
bool load_accessibility() {
  if (loaded) return true;
  if (missing) return false;
  const HMODULE oleacc = load_system_library(L"oleacc.dll");
  const HMODULE ole32 = load_system_library(L"ole32.dll");
  const HMODULE oleaut32 = load_system_library(L"oleaut32.dll");
  accessibility_library found;
  missing = !look_up(oleacc, "LresultFromObject", found.lresult_from_object) ||
            !look_up(oleacc, "CreateStdAccessibleObject", found.create_std_accessible_object) ||
            !look_up(ole32, "CoInitializeEx", found.co_initialize_ex) ||
            !look_up(ole32, "CoUninitialize", found.co_uninitialize) ||
            !look_up(ole32, "CoDisconnectObject", found.co_disconnect_object) ||
            !look_up(oleaut32, "SysAllocStringLen", found.sys_alloc_string_len);
  if (missing) return false;
  // The clients' calls arrive through COM, in this thread's apartment, as messages that the
  // program's message loop dispatches.
  found.com_started = SUCCEEDED(found.co_initialize_ex(nullptr, COINIT_APARTMENTTHREADED));
  library = found;
  loaded = true;
  return true;
}

// `text` as a BSTR that the client frees.
HRESULT to_bstr(const std::wstring& text, BSTR* result) {
  *result = library.sys_alloc_string_len(text.c_str(), static_cast<UINT>(text.size()));
  return *result ? S_OK : E_OUTOFMEMORY;
}

void set_long(VARIANT* variant, LONG value) {
  variant->vt = VT_I4;
  variant->lVal = value;
}

void set_empty(VARIANT* variant) { variant->vt = VT_EMPTY; }

bool overlaps(const rect& a, const rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

LONG role_of(part_role role) {
  switch (role) {
    case part_role::check_box: return ROLE_SYSTEM_CHECKBUTTON;
    case part_role::radio_button: return ROLE_SYSTEM_RADIOBUTTON;
    case part_role::push_button: return ROLE_SYSTEM_PUSHBUTTON;
  }
  return ROLE_SYSTEM_PUSHBUTTON;
}

}  // namespace

void end_accessibility() {
  if (loaded && library.com_started) library.co_uninitialize();
  loaded = false;
}

LRESULT AccessibleImage::answer(WPARAM flags) {
  if (!view_ || !load_accessibility()) return 0;
  const LRESULT result = library.lresult_from_object(__uuidof(IAccessible), flags, this);
  return result > 0 ? result : 0;
}

void AccessibleImage::disconnect() {
  view_ = nullptr;
  // Only an object that a client has been given can be connected to any.
  if (loaded) library.co_disconnect_object(this, 0);
}

HRESULT AccessibleImage::QueryInterface(REFIID id, void** object) {
  if (!object) return E_POINTER;
  if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AccessibleImage::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG AccessibleImage::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT AccessibleImage::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return E_NOTIMPL;
}

HRESULT AccessibleImage::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT AccessibleImage::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT AccessibleImage::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

std::int32_t AccessibleImage::part_of(const VARIANT& child) const {
  if (child.vt != VT_I4) return none;
  if (child.lVal == CHILDID_SELF) return self;
  if (child.lVal < 1 || child.lVal > view_->client().part_count()) return none;
  return child.lVal - 1;
}

HRESULT AccessibleImage::find(const VARIANT& child, std::int32_t& part) const {
  if (!view_) return CO_E_OBJNOTCONNECTED;
  part = part_of(child);
  return part == none ? E_INVALIDARG : S_OK;
}

HRESULT AccessibleImage::not_supported(const VARIANT& child) const {
  std::int32_t part = none;
  const HRESULT found = find(child, part);
  return FAILED(found) ? found : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleImage::no_text(const VARIANT& child, BSTR* text) const {
  if (!text) return E_POINTER;
  *text = nullptr;
  return not_supported(child);
}

HRESULT AccessibleImage::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!view_) return CO_E_OBJNOTCONNECTED;
  // The window's own object, which Windows makes, holds the client area's.
  return library.create_std_accessible_object(view_->handle(), OBJID_WINDOW, __uuidof(IDispatch),
                                              reinterpret_cast<void**>(parent));
}

HRESULT AccessibleImage::get_accChildCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (!view_) return CO_E_OBJNOTCONNECTED;
  *count = view_->client().part_count();
  return S_OK;
}

HRESULT AccessibleImage::get_accChild(VARIANT child, IDispatch** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!view_) return CO_E_OBJNOTCONNECTED;
  // The parts are simple elements, which the client reaches through this object and their ids.
  const std::int32_t part = part_of(child);
  return part >= 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT AccessibleImage::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  std::int32_t part = none;
  if (const HRESULT found = find(child, part); FAILED(found)) return found;
  if (part >= 0) return to_bstr(os::utf16_from_utf8(view_->client().part(part).name), name);
  // The image is named as the program names its parts as a whole, else by its form's caption,
  // the name the user knows the window by.
  if (const std::string parts = view_->client().parts_name(); !parts.empty())
    return to_bstr(os::utf16_from_utf8(parts), name);
  wchar_t caption[256] = {};
  GetWindowTextW(view_->form_handle(), caption, static_cast<int>(std::size(caption)));
  return to_bstr(caption, name);
}

HRESULT AccessibleImage::get_accValue(VARIANT child, BSTR* value) { return no_text(child, value); }

HRESULT AccessibleImage::get_accDescription(VARIANT child, BSTR* description) { return no_text(child, description); }

HRESULT AccessibleImage::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  set_empty(role);
  std::int32_t part = none;
  if (const HRESULT found = find(child, part); FAILED(found)) return found;
  // The image holds the parts as a window's client area holds its controls (a graphic, to UI
  // Automation's bridge, is an image without children).
  set_long(role, part >= 0 ? role_of(view_->client().part(part).role) : ROLE_SYSTEM_CLIENT);
  return S_OK;
}

HRESULT AccessibleImage::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  set_empty(state);
  std::int32_t part = none;
  if (const HRESULT found = find(child, part); FAILED(found)) return found;
  const backend::ImageClient& client = view_->client();
  const rect& visible = view_->visible();
  LONG bits = STATE_SYSTEM_FOCUSABLE;
  rect area = visible;
  if (part >= 0) {
    const backend::part_state described = client.part(part);
    area = described.area;
    // The focus that the core keeps among the parts is the keyboard's only while the window
    // has the keyboard.
    if (described.focused && view_->has_keyboard()) bits |= STATE_SYSTEM_FOCUSED;
    if (described.checked) bits |= STATE_SYSTEM_CHECKED;
  } else if (view_->has_keyboard() && client.focused_part() < 0) {
    bits |= STATE_SYSTEM_FOCUSED;
  }
  if (!IsWindowVisible(view_->handle()))
    bits |= STATE_SYSTEM_INVISIBLE;
  else if (IsIconic(view_->form_handle()) || !overlaps(area, visible))
    bits |= STATE_SYSTEM_OFFSCREEN;  // scrolled out of the client area, or the window minimized
  set_long(state, bits);
  return S_OK;
}

HRESULT AccessibleImage::get_accHelp(VARIANT child, BSTR* help) { return no_text(child, help); }

HRESULT AccessibleImage::get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) {
  if (!help_file || !topic) return E_POINTER;
  *help_file = nullptr;
  *topic = 0;
  return not_supported(child);
}

HRESULT AccessibleImage::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) { return no_text(child, shortcut); }

HRESULT AccessibleImage::get_accFocus(VARIANT* child) {
  if (!child) return E_POINTER;
  set_empty(child);
  if (!view_) return CO_E_OBJNOTCONNECTED;
  if (!view_->has_keyboard()) return S_FALSE;
  const std::int32_t focused = view_->client().focused_part();
  set_long(child, focused >= 0 ? focused + 1 : CHILDID_SELF);
  return S_OK;
}

HRESULT AccessibleImage::get_accSelection(VARIANT* children) {
  if (!children) return E_POINTER;
  set_empty(children);
  if (!view_) return CO_E_OBJNOTCONNECTED;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleImage::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  std::int32_t part = none;
  if (const HRESULT found = find(child, part); FAILED(found)) return found;
  return part >= 0 ? to_bstr(L"Press", action) : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleImage::accSelect(LONG flags, VARIANT child) {
  std::int32_t part = none;
  if (const HRESULT found = find(child, part); FAILED(found)) return found;
  if ((flags & ~SELFLAG_VALID) != 0) return E_INVALIDARG;
  // Only the focus can be moved: the parts have no selection.
  if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
  if (part >= 0) view_->client().focus_part(part);
  view_->take_keyboard();
  return S_OK;
}

HRESULT AccessibleImage::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  std::int32_t part = none;
  if (const HRESULT found = find(child, part); FAILED(found)) return found;
  // The core's device pixels of the client area are the screen's pixels, from the client
  // area's corner; they follow the scrolling and the zoom.
  const rect area = part >= 0 ? view_->client().part(part).area : view_->visible();
  POINT corner{area.left, area.top};
  ClientToScreen(view_->form_handle(), &corner);
  *left = corner.x;
  *top = corner.y;
  *width = std::max(area.right - area.left, 0);
  *height = std::max(area.bottom - area.top, 0);
  return S_OK;
}

HRESULT AccessibleImage::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  set_empty(end);
  std::int32_t part = none;
  if (const HRESULT found = find(start, part); FAILED(found)) return found;
  if (direction <= NAVDIR_MIN || direction >= NAVDIR_MAX) return E_INVALIDARG;
  const std::int32_t count = view_->client().part_count();
  std::int32_t found = none;
  if (part == self) {
    if (direction == NAVDIR_FIRSTCHILD && count > 0) found = 0;
    if (direction == NAVDIR_LASTCHILD && count > 0) found = count - 1;
  } else {
    // A simple element has no children; its siblings are the other parts, in the order of
    // their ids.
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) return E_INVALIDARG;
    if (direction == NAVDIR_NEXT && part + 1 < count) found = part + 1;
    if (direction == NAVDIR_PREVIOUS && part > 0) found = part - 1;
  }
  if (found == none) return S_FALSE;
  set_long(end, found + 1);
  return S_OK;
}

HRESULT AccessibleImage::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_POINTER;
  set_empty(child);
  if (!view_) return CO_E_OBJNOTCONNECTED;
  POINT at{x, y};
  ScreenToClient(view_->form_handle(), &at);
  const rect& visible = view_->visible();
  if (at.x < visible.left || at.x >= visible.right || at.y < visible.top || at.y >= visible.bottom) return S_FALSE;
  const std::int32_t part = view_->client().part_at(at.x, at.y);
  set_long(child, part >= 0 ? part + 1 : CHILDID_SELF);
  return S_OK;
}

HRESULT AccessibleImage::accDoDefaultAction(VARIANT child) {
  std::int32_t part = none;
  if (const HRESULT found = find(child, part); FAILED(found)) return found;
  if (part == self) return DISP_E_MEMBERNOTFOUND;
  // The press runs once this call has returned, so that the client waits for none of the
  // handlers (one of them may show the error box).
  view_->press_later(part);
  return S_OK;
}

HRESULT AccessibleImage::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT AccessibleImage::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

}  // namespace platform::win32
