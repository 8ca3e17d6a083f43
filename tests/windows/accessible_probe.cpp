// A small Windows program that the screen reader test runs beside panelview.exe, under the same
// Wine, to read the panel as a screen reader does: through Microsoft Active Accessibility, from
// another process (AccessibleObjectFromWindow on the image's window). One fact per line,
// NAME=value.
//
//   accessible_probe tree CAPTION       the image's object: its child count, its own name, role,
//                                       state and place, its parent's role ("object" where it
//                                       tells none, "none" without a parent), where the focus
//                                       is, its first and last child, and a line for each child
//   accessible_probe child CAPTION ID   the line of child ID alone
//   accessible_probe hit CAPTION X Y    the child at the client area's pixel (X, Y)
//   accessible_probe next CAPTION ID    the children after and before child ID
//   accessible_probe focus CAPTION ID   moves the focus to child ID, as a screen reader does
//   accessible_probe press CAPTION ID   presses child ID (its default action), then prints the
//                                       events the panel sends until a second passes without one
// A child's line: child=ID|name|role|states|left,top,width,height|default action, the place on
// the screen. Exits 1 when there is no such window or object, 3 when a call fails.

#include <windows.h>

#include <oleacc.h>  // after windows.h, whose types it uses

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/windows/probe_text.h"

namespace {

using probe::utf8;
using probe::wide;

VARIANT child_id(LONG id) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = id;
  return variant;
}

std::string role_name(LONG role) {
  switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON: return "pushbutton";
    case ROLE_SYSTEM_CHECKBUTTON: return "checkbutton";
    case ROLE_SYSTEM_RADIOBUTTON: return "radiobutton";
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_WINDOW: return "window";
    case ROLE_SYSTEM_GRAPHIC: return "graphic";
    default: return "role" + std::to_string(role);
  }
}

std::string state_names(LONG state) {
  struct named {
    LONG bit;
    const char* name;
  };
  const named names[] = {{STATE_SYSTEM_FOCUSABLE, "focusable"}, {STATE_SYSTEM_FOCUSED, "focused"},
                         {STATE_SYSTEM_CHECKED, "checked"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
                         {STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_PRESSED, "pressed"}};
  std::string text;
  for (const named& entry : names)
    if (state & entry.bit) {
      text += text.empty() ? "" : ",";
      text += entry.name;
      state &= ~entry.bit;
    }
  if (state != 0) text += (text.empty() ? "other" : ",other") + std::to_string(state);
  return text.empty() ? "none" : text;
}

// A child id as the tests name it: the id, self, or none.
std::string id_text(const VARIANT& result) {
  if (result.vt == VT_I4) return result.lVal == CHILDID_SELF ? "self" : std::to_string(result.lVal);
  if (result.vt == VT_DISPATCH) {
    if (result.pdispVal) result.pdispVal->Release();
    return "object";
  }
  return "none";
}

std::string text_of(BSTR text) {
  if (!text) return "";
  std::string result = utf8(text);
  SysFreeString(text);
  return result;
}

// One object's facts, or a child's of it: name, role, states, place and default action.
std::string describe(IAccessible& object, LONG id) {
  const VARIANT child = child_id(id);
  BSTR name = nullptr, action = nullptr;
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  LONG left = 0, top = 0, width = 0, height = 0;
  object.get_accName(child, &name);
  object.get_accRole(child, &role);
  object.get_accState(child, &state);
  object.accLocation(&left, &top, &width, &height, child);
  object.get_accDefaultAction(child, &action);
  return text_of(name) + "|" + (role.vt == VT_I4 ? role_name(role.lVal) : "none") + "|" +
         (state.vt == VT_I4 ? state_names(state.lVal) : "none") + "|" + std::to_string(left) + "," +
         std::to_string(top) + "," + std::to_string(width) + "," + std::to_string(height) + "|" + text_of(action);
}

int print_tree(IAccessible& object) {
  LONG count = 0;
  if (FAILED(object.get_accChildCount(&count))) return 3;
  std::printf("count=%ld\n", count);
  std::printf("self=%s\n", describe(object, CHILDID_SELF).c_str());
  IDispatch* parent = nullptr;
  if (SUCCEEDED(object.get_accParent(&parent)) && parent) {
    IAccessible* window = nullptr;
    if (SUCCEEDED(parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&window)))) {
      VARIANT role;
      VariantInit(&role);
      // Wine's window objects do not tell their role.
      const bool known = SUCCEEDED(window->get_accRole(child_id(CHILDID_SELF), &role)) && role.vt == VT_I4;
      std::printf("parent=%s\n", known ? role_name(role.lVal).c_str() : "object");
      window->Release();
    }
    parent->Release();
  } else {
    std::printf("parent=none\n");
  }
  VARIANT focus, first, last;
  VariantInit(&focus);
  VariantInit(&first);
  VariantInit(&last);
  object.get_accFocus(&focus);
  std::printf("focus=%s\n", id_text(focus).c_str());
  object.accNavigate(NAVDIR_FIRSTCHILD, child_id(CHILDID_SELF), &first);
  object.accNavigate(NAVDIR_LASTCHILD, child_id(CHILDID_SELF), &last);
  std::printf("first=%s\nlast=%s\n", id_text(first).c_str(), id_text(last).c_str());
  for (LONG id = 1; id <= count; ++id) std::printf("child=%ld|%s\n", id, describe(object, id).c_str());
  return 0;
}

// The events that the panel's process sends for the image's window, as they come.
HWND watched_window = nullptr;
void CALLBACK print_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (window != watched_window || object != OBJID_CLIENT) return;
  const char* name = event == EVENT_OBJECT_FOCUS         ? "focus"
                     : event == EVENT_OBJECT_STATECHANGE ? "statechange"
                     : event == EVENT_OBJECT_REORDER     ? "reorder"
                                                         : "other";
  std::printf("event=%s %s\n", name, child == CHILDID_SELF ? "self" : std::to_string(child).c_str());
  std::fflush(stdout);
}

int press_and_watch(IAccessible& object, HWND image, LONG id) {
  DWORD process = 0;
  GetWindowThreadProcessId(image, &process);
  watched_window = image;
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_STATECHANGE, nullptr, print_event,
                                             process, 0, WINEVENT_OUTOFCONTEXT);
  const HRESULT pressed = object.accDoDefaultAction(child_id(id));
  std::printf("pressed=%s\n", SUCCEEDED(pressed) ? "yes" : "no");
  // The hook's events come as messages to this thread.
  DWORD quiet_since = GetTickCount();
  const DWORD started = quiet_since;
  while (GetTickCount() - quiet_since < 1000 && GetTickCount() - started < 5000) {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
      quiet_since = GetTickCount();
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }
  if (hook) UnhookWinEvent(hook);
  return SUCCEEDED(pressed) ? 0 : 3;
}

int run(const std::string& command, HWND form, HWND image, IAccessible& object, int argc, char** argv) {
  if (command == "tree") return print_tree(object);
  if (command == "child" && argc == 4) {
    std::printf("child=%s|%s\n", argv[3], describe(object, std::atol(argv[3])).c_str());
    return 0;
  }
  if (command == "hit" && argc == 5) {
    POINT at{std::atoi(argv[3]), std::atoi(argv[4])};
    ClientToScreen(form, &at);
    VARIANT hit;
    VariantInit(&hit);
    if (FAILED(object.accHitTest(at.x, at.y, &hit))) return 3;
    std::printf("hit=%s\n", id_text(hit).c_str());
    return 0;
  }
  if (command == "next" && argc == 4) {
    VARIANT next, previous;
    VariantInit(&next);
    VariantInit(&previous);
    object.accNavigate(NAVDIR_NEXT, child_id(std::atol(argv[3])), &next);
    object.accNavigate(NAVDIR_PREVIOUS, child_id(std::atol(argv[3])), &previous);
    std::printf("next=%s\nprevious=%s\n", id_text(next).c_str(), id_text(previous).c_str());
    return 0;
  }
  if (command == "focus" && argc == 4)
    return SUCCEEDED(object.accSelect(SELFLAG_TAKEFOCUS, child_id(std::atol(argv[3])))) ? 0 : 3;
  if (command == "press" && argc == 4) return press_and_watch(object, image, std::atol(argv[3]));
  std::fprintf(stderr, "accessible_probe: unknown command %s\n", command.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  SetProcessDPIAware();
  if (argc < 3) {
    std::fprintf(stderr, "usage: accessible_probe tree|child|hit|next|focus|press CAPTION [ARGUMENTS]\n");
    return 2;
  }
  const HWND form = FindWindowW(nullptr, wide(argv[2]).c_str());
  const HWND image = form ? FindWindowExW(form, nullptr, L"PlatformImage", nullptr) : nullptr;
  if (!image) {
    std::printf("no image in a window titled %s\n", argv[2]);
    return 1;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(image, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      !object) {
    std::printf("no accessible object for the image\n");
    CoUninitialize();
    return 1;
  }
  const int status = run(argv[1], form, image, *object, argc, argv);
  object->Release();
  CoUninitialize();
  return status;
}
