#pragma once
// What a screen reader reads of an image on Windows: an IAccessible (Microsoft Active
// Accessibility) for the image's child window, whose children are the image's parts as simple
// elements, child id 1 to n for part 0 to n - 1. It answers from what the core says of the parts
// at that moment (name, role, state, place) and hands a move of the focus or a press on to the
// core; Windows' screen readers and UI Automation's bridge read it. oleacc.dll, which the answer
// to WM_GETOBJECT needs, is loaded at the first WM_GETOBJECT instead of being linked: importing
// it would load five more DLLs at every start of the program.

#include <windows.h>

#include <oleacc.h>

#include <cstdint>

namespace platform::win32 {

class ImageView;

// The object behind one image's window. It lives while Windows or a client holds a reference
// to it; once its view has gone (disconnect), every call but IUnknown's fails.
class AccessibleImage final : public IAccessible {
 public:
  // A new object for `view`, with the one reference that the view holds.
  explicit AccessibleImage(ImageView& view) : view_(&view) {}
  AccessibleImage(const AccessibleImage&) = delete;
  AccessibleImage& operator=(const AccessibleImage&) = delete;

  // What WM_GETOBJECT for the window's client area answers with `flags` (its wParam): a new
  // reference to this object for the client; 0 when Windows' accessibility cannot be loaded.
  LRESULT answer(WPARAM flags);
  // The view is going: the clients in other processes are cut off, and the calls that still
  // reach the object return CO_E_OBJNOTCONNECTED.
  void disconnect();

  // IUnknown.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch, which nothing here needs: a client calls IAccessible's methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* wrong_argument) override;
  // IAccessible.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~AccessibleImage() = default;
  // The part that `child` names: its index, `self` for the image itself, `none` for an id
  // that names nothing here.
  static constexpr std::int32_t self = -1;
  static constexpr std::int32_t none = -2;
  std::int32_t part_of(const VARIANT& child) const;
  // Sets `part` to what `child` names, or says why it cannot: the view has gone
  // (CO_E_OBJNOTCONNECTED), or the id names nothing (E_INVALIDARG).
  HRESULT find(const VARIANT& child, std::int32_t& part) const;
  // The answer for what the object does not have, once `child` has been checked; no_text is
  // that of a text property, which it leaves empty.
  HRESULT not_supported(const VARIANT& child) const;
  HRESULT no_text(const VARIANT& child, BSTR* text) const;

  ImageView* view_;  // null once disconnected
  LONG references_ = 1;
};

// Ends what the first WM_GETOBJECT started in this thread (COM), once every view has gone.
void end_accessibility();

}  // namespace platform::win32
