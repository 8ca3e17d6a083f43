// A small Windows program that the tests of the shipped files run under Wine, to read them as
// Windows reads them: a program's version resource (what the file's details show), a
// Start-menu shortcut's target and working folder, and the folder that programs are installed
// in. One fact per line, NAME=value.
//
//   install_probe version FILE.exe     the fixed version numbers and the strings of the
//                                      version resource, in the language it names
//   install_probe icon FILE.exe SIZE   the program's icon as Windows loads it at SIZE pixels:
//                                      its width, height and number of pixels not see-through
//   install_probe shortcut NAME        the Start menu's shortcut NAME.lnk (all users', else
//                                      the user's): its path, target and working folder
//   install_probe program-files        the folder of installed programs (C:\Program Files)
// Exits 1 when there is no such resource or shortcut.

#include <windows.h>

#include <shlobj.h>  // after windows.h, whose types it uses

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/windows/probe_text.h"

namespace {

using probe::utf8;
using probe::wide;

std::string dotted(DWORD high, DWORD low) {
  char text[64];
  std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(high)),
                static_cast<unsigned long>(LOWORD(high)), static_cast<unsigned long>(HIWORD(low)),
                static_cast<unsigned long>(LOWORD(low)));
  return text;
}

int print_version(const std::wstring& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) {
    std::printf("no version resource in %s\n", utf8(file).c_str());
    return 1;
  }
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return 1;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
    return 1;
  std::printf("file_version=%s\n", dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str());
  std::printf("product_version=%s\n", dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());
  std::printf("file_type=%s\n", fixed->dwFileType == VFT_APP ? "application" : "other");

  // The strings are read in the language and code page that the translation names, as the
  // file's details do.
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translation = nullptr;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof *translation) {
    std::printf("translation=none\n");
    return 1;
  }
  wchar_t block[64];
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->code_page);
  for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                             L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    wchar_t* value = nullptr;
    const std::wstring path = std::wstring(block) + key;
    if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value)
      std::printf("%s=%s\n", utf8(key).c_str(), utf8(value).c_str());
  }
  return 0;
}

int print_icon(const std::wstring& file, int size) {
  const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::printf("cannot open %s\n", utf8(file).c_str());
    return 1;
  }
  // The icon resource 1, at the size asked for, as a window or the shell loads it.
  const auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
  int status = 1;
  ICONINFO info{};
  if (icon && GetIconInfo(icon, &info) && info.hbmColor) {
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    std::printf("width=%ld\nheight=%ld\n", bitmap.bmWidth, bitmap.bmHeight);
    // Its pixels as 32-bit BGRA, top row first.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(static_cast<std::size_t>(bitmap.bmWidth) * static_cast<std::size_t>(bitmap.bmHeight));
    const HDC screen = GetDC(nullptr);
    if (GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(), &format,
                  DIB_RGB_COLORS) == bitmap.bmHeight) {
      long opaque = 0;
      for (const RGBQUAD& pixel : pixels) opaque += pixel.rgbReserved != 0 ? 1 : 0;
      std::printf("opaque_pixels=%ld\n", opaque);
      status = 0;
    }
    ReleaseDC(nullptr, screen);
  } else {
    std::printf("no icon of %d pixels in %s\n", size, utf8(file).c_str());
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (icon) DestroyIcon(icon);
  FreeLibrary(module);
  return status;
}

std::wstring known_folder(int folder) {
  wchar_t path[MAX_PATH] = {};
  return SUCCEEDED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : L"";
}

int print_shortcut(const std::wstring& name) {
  std::wstring path;
  for (const int folder : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
    const std::wstring candidate = known_folder(folder) + L"\\" + name + L".lnk";
    if (GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) {
      path = candidate;
      break;
    }
  }
  if (path.empty()) {
    std::printf("no shortcut %s in the Start menu\n", utf8(name).c_str());
    return 1;
  }
  std::printf("path=%s\n", utf8(path).c_str());

  // The shortcut as the shell reads it.
  if (FAILED(CoInitialize(nullptr))) return 1;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  int status = 1;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
    wchar_t text[MAX_PATH] = {};
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) std::printf("target=%s\n", utf8(text).c_str());
    text[0] = L'\0';
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) std::printf("working_folder=%s\n", utf8(text).c_str());
    text[0] = L'\0';
    if (SUCCEEDED(link->GetArguments(text, MAX_PATH))) std::printf("arguments=%s\n", utf8(text).c_str());
    status = 0;
  }
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  if (command == "version" && argc == 3) return print_version(wide(argv[2]));
  if (command == "icon" && argc == 4) return print_icon(wide(argv[2]), std::atoi(argv[3]));
  if (command == "shortcut" && argc == 3) return print_shortcut(wide(argv[2]));
  if (command == "program-files" && argc == 2) {
    std::printf("%s\n", utf8(known_folder(CSIDL_PROGRAM_FILES)).c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: install_probe version FILE.exe | icon FILE.exe SIZE | shortcut NAME | program-files\n");
  return 2;
}
