#!/usr/bin/env bash
# The version of project(), the source date and the project's addresses reach every file that
# names them, and nothing of the project's own values is left: checked in the Debian package
# of a copy of the sources configured with other values (configured_copy.sh). A copy without
# history and without SOURCE_DATE_EPOCH takes the fixed date.
#   configured_identity_test.sh COPY_DIR
set -euo pipefail
copy=$(cd "$1" && pwd)
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/configured_copy_values.sh"
need_tools cpack dpkg-deb appstreamcli
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$copy/build-package/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
package="$scratch/panelview_${copy_version}_$(dpkg --print-architecture).deb"
[[ -f "$package" ]] || { echo "no package named for version $copy_version:"; ls "$scratch"; exit 1; }
field() { dpkg-deb --field "$package" "$1"; }
check "the package's version" "$(field Version)" "$copy_version"
check "the package's maintainer" "$(field Maintainer)" "$copy_maintainer"
check "the package's home page" "$(field Homepage)" "$copy_homepage"

root="$scratch/root"
dpkg-deb --extract "$package" "$root"
metadata="$root/usr/share/metainfo/io.github.panelview.panelview.metainfo.xml"
check "the metadata's newest release, from NEWS" "$(grep -m1 -o '<release [^>]*>' "$metadata")" \
  "<release version=\"$copy_version\" date=\"$copy_release_date\">"
check "the metadata's releases, one for each entry of NEWS" "$(grep -o '<release [^>]*>' "$metadata")" \
  "$(sed -n 's/^panelview \([0-9.]*\) (\(.*\))$/<release version="\1" date="\2">/p' "$copy/NEWS")"
note_xml=$(sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g' <<<"$copy_release_note")
check "the metadata's note of the new release" "$(grep -m1 -o '<li>[^<]*</li>' "$metadata")" "<li>$note_xml</li>"
check "the metadata's home page" "$(grep -o '<url type="homepage">[^<]*' "$metadata")" \
  "<url type=\"homepage\">$copy_homepage"
check "the metadata's screenshot" "$(grep -o '<image>[^<]*' "$metadata")" "<image>${copy_screenshot//&/&amp;}"
for page in panelview switchdump; do
  check "the manual page $page names the version and the date" \
    "$(zcat "$root/usr/share/man/man1/$page.1.gz" | grep '^\.TH')" \
    ".TH ${page^^} 1 $copy_date \"panelview $copy_version\" \"User Commands\""
done
changelog=$(zcat "$root/usr/share/doc/panelview/changelog.gz")
check "the changelog's version" "$(head -n1 <<<"$changelog")" "panelview ($copy_version) unstable; urgency=medium"
check "the changelog's note" "$(sed -n 3p <<<"$changelog")" "  * $copy_release_note"
check "the changelog's maintainer and date, from NEWS" "$(grep -m1 '^ -- ' <<<"$changelog")" \
  " -- $copy_maintainer  $copy_release_rfc2822"
check "the changelog's versions, every one of NEWS" "$(grep -c '^panelview (' <<<"$changelog")" \
  "$(grep -c '^panelview [0-9]' "$copy/NEWS")"
copyright="$root/usr/share/doc/panelview/copyright"
check "the copyright file's contact" "$(sed -n 's/^Upstream-Contact: //p' "$copyright")" "$copy_maintainer"
check "the copyright file's source" "$(sed -n 's/^Source: //p' "$copyright")" "$copy_homepage"

# Nothing of the project's own addresses is left in the package.
check "no placeholder address in the package" \
  "$(grep -rlE 'noreply|github\.com/panelview|githubusercontent' "$root" || true)" ""
if output=$(appstreamcli validate --no-net --pedantic "$metadata" 2>&1) && ! grep -qE '^[EWIP]: ' <<<"$output"; then
  echo "ok   appstreamcli validate --pedantic accepts the other addresses"
else
  check "appstreamcli validate --pedantic" "$output" ""
fi

# The files' date (the package's members, the manual pages): without SOURCE_DATE_EPOCH the last
# commit's, and without history a fixed one.
source_date_when_configured() {  # the date that a fresh configuration of the copy takes
  rm -rf "$scratch/dated"
  env -u SOURCE_DATE_EPOCH cmake -S "$copy" -B "$scratch/dated" -DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF \
    >"$scratch/dated.log" 2>&1 || { cat "$scratch/dated.log"; return 1; }
  epoch=$(sed -n 's/^set(CPACK_PANEL_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' "$scratch/dated/CPackConfig.cmake")
  date -u -d "@$epoch" +%F
}
check "without history or SOURCE_DATE_EPOCH, the fixed date" "$(source_date_when_configured)" "$fallback_date"
# Configured without addresses, as there, the files name none: no home page and no screenshot
# in the metadata, which its validator accepts so, and no source in the copyright file.
default_metadata="$scratch/dated/packaging/io.github.panelview.panelview.metainfo.xml"
check "without addresses given, the metadata names none" "$(grep -oE '<url[^>]*>|<screenshot[^s]|https?://' "$default_metadata" || true)" ""
if output=$(appstreamcli validate --no-net --pedantic "$default_metadata" 2>&1) && ! grep -qE '^[EWIP]: ' <<<"$output"; then
  echo "ok   appstreamcli validate --pedantic accepts the metadata without addresses"
else
  check "appstreamcli validate --pedantic, without addresses" "$output" ""
fi
check "without addresses given, the copyright file names no source" \
  "$(grep -E '^Source:|https?://' "$scratch/dated/packaging/copyright" | grep -v '^Format:' || true)" ""
if command -v git >/dev/null; then
  # The copy's history for a moment: one commit, made on 2024-02-29 at noon (UTC).
  trap 'rm -rf "$scratch" "$copy/.git"' EXIT
  git -C "$copy" init -q
  git -C "$copy" add -A
  GIT_COMMITTER_DATE="2024-02-29T12:00:00Z" git -C "$copy" -c user.name=test -c user.email=test@example.org \
    commit -q -m "the copy"
  check "without SOURCE_DATE_EPOCH, the last commit's date" "$(source_date_when_configured)" 2024-02-29
  rm -rf "$copy/.git"
fi
finish_checks
