# Sourced by the scripts that run the Windows programs under Wine: a quiet Wine that leaves the
# desktop alone (no menu entries, no file associations, no Mono or Gecko prompts), in a scratch
# prefix of the build's own that is set up once, by whichever run needs it first.
#
#   source wine_env.sh; wine_use_prefix PREFIX || exit 77
#   source wine_env.sh; wine_use_prefix_or_skip PREFIX         (in a test)

export WINEDEBUG=-all
# Wine turns a Windows file name into the bytes of a Linux one by the character set of the
# locale, and in the C locale, which a machine without LANG has, a name outside ASCII has no
# bytes at all. Where the locale is not UTF-8, Wine runs in C.UTF-8, which the C library
# itself provides, so it exists even where no locale is installed.
if [[ $(locale charmap 2>/dev/null) != UTF-8 ]]; then
  export LC_ALL=C.UTF-8
fi
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

# Whether Wine is installed here; says so in one line when it is not.
wine_available() {
  if ! command -v wine >/dev/null 2>&1 || ! command -v wineboot >/dev/null 2>&1; then
    echo "Wine is not installed (scripts/windows_deps.sh installs it): the Windows test is skipped."
    return 1
  fi
}

# For a test: makes PREFIX the Wine prefix as wine_use_prefix does, or ends the test: skipped
# (exit 77) when Wine is not installed, failed when the prefix cannot be set up.
wine_use_prefix_or_skip() {
  wine_use_prefix "$1"
  case $? in
    0) ;;
    1) exit 77 ;;
    *) exit 1 ;;
  esac
}

# Sets the desktop's scale of the prefix to DPI pixels per inch (96 is 100 %), kept in its
# registry; says so in one line when it cannot.
wine_set_desktop_dpi() {
  env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    { echo "cannot set the desktop's scale"; return 1; }
}

# Waits until no program runs in the prefix any more. A program that starts while others run
# joins their session of Wine, and shows its windows on the display that the session started
# with, or on none; after this, the next program starts a session of its own, on its display.
wine_wait_for_own_session() { wineserver -w; }

# Makes PREFIX the Wine prefix, initialising it first if that has not been done; the lock lets
# tests that run side by side wait for one initialisation instead of racing it.
wine_use_prefix() {
  local prefix=$1
  wine_available || return 1
  mkdir -p "$prefix"
  export WINEPREFIX
  WINEPREFIX=$(cd "$prefix" && pwd)
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/.initialised" ]]; then
      # No display is needed for this (or wanted: nothing may appear on a desktop).
      env -u DISPLAY wineboot -i >/dev/null 2>&1 || exit 1
      env -u DISPLAY wineserver -w
      touch "$WINEPREFIX/.initialised"
    fi
  ) 9>"$WINEPREFIX.lock" || { echo "The Wine prefix $WINEPREFIX could not be set up." >&2; return 2; }
}
