#!/usr/bin/env bash
# The resources of the built Windows programs, read back from the files: the version resource
# as Windows reads it (install_probe.exe under Wine: the fixed numbers and the strings in the
# language the resource names), the application manifest (extracted by wrestool, read by
# xmllint) and panelview's icon, whose 256-pixel image is stored as PNG and loads as Windows
# loads it. VERSION is the version that project() named for this build.
#   resources_test.sh WINEPREFIX INSTALL_PROBE.exe VERSION LICENSE PANELVIEW.exe SWITCHDUMP.exe
# Exits 77 (skipped) when Wine is not installed.
set -uo pipefail
prefix=$1
probe_program=$2
version=$3
licence=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../checks.sh"
source "$here/../../scripts/wine_env.sh"
wine_use_prefix_or_skip "$prefix"
need_tools wrestool xmllint od convert
unset DISPLAY

# 1.0 as the four numbers of a version resource: 1.0.0.0.
IFS=. read -r -a numbers <<<"$version"
while ((${#numbers[@]} < 4)); do numbers+=(0); done
four_numbers=$(IFS=.; echo "${numbers[*]}")
copyright=$(grep -m1 '^Copyright ' "$licence")

fact() {  # fact NAME FACTS: the value of NAME=... in the probe's output
  sed -n "s/^$1=//p" <<<"$2" | head -n1
}
# The value that an XPath expression finds in the manifest; names are matched without their
# namespaces.
manifest_value() {
  xmllint --xpath "$1" "$manifest_file" 2>/dev/null
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The systems a manifest can name, Vista to 11, in the order of their release.
supported_systems="{e2011457-1546-43c5-a5fe-008deee3d3f0}
{35138b9a-5d96-4fbd-8e2d-a2440225f93a}
{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
{1f676c76-80e1-4239-95bb-83d0f6d0da78}
{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

# (program | whether it shows windows)
for row in "$5|window" "$6|console"; do
  IFS='|' read -r program kind <<<"$row"
  name=$(basename "$program")
  facts=$(wine "$probe_program" version "$(winepath -w "$program" 2>/dev/null)" 2>/dev/null | tr -d '\r')
  check "$name: the file's version" "$(fact file_version "$facts")" "$four_numbers"
  check "$name: the product's version" "$(fact product_version "$facts")" "$four_numbers"
  check "$name: the version as text" "$(fact FileVersion "$facts"),$(fact ProductVersion "$facts")" "$version,$version"
  check "$name: a program" "$(fact file_type "$facts")" "application"
  check "$name: the product" "$(fact ProductName "$facts")" "panelview"
  check "$name: the file's own name" "$(fact OriginalFilename "$facts")" "$name"
  check "$name: the copyright of the licence" "$(fact LegalCopyright "$facts")" "$copyright"
  check "$name: a description" "$([[ -n "$(fact FileDescription "$facts")" ]] && echo given)" "given"

  manifest_file="$scratch/$name.manifest"
  wrestool --extract --raw --type=24 --name=1 "$program" >"$manifest_file" 2>/dev/null
  check "$name: a well-formed manifest" "$(xmllint --noout "$manifest_file" 2>&1 && echo yes)" "yes"
  check "$name: runs with the rights of whoever starts it" \
    "$(manifest_value 'string(//*[local-name()="requestedExecutionLevel"]/@level)')" "asInvoker"
  check "$name: made for Vista to 11" \
    "$(manifest_value '//*[local-name()="supportedOS"]/@Id' | sed 's/^ *Id="\(.*\)"$/\1/')" "$supported_systems"
  dpi_aware=$(manifest_value 'string(//*[local-name()="dpiAware"])')
  dpi_awareness=$(manifest_value 'string(//*[local-name()="dpiAwareness"])')
  common_controls=$(manifest_value 'string(//*[local-name()="dependentAssembly"]/*[local-name()="assemblyIdentity"][@name="Microsoft.Windows.Common-Controls"]/@version)')
  if [[ $kind == window ]]; then
    check "$name: per-monitor DPI awareness, system-wide before Windows 8.1" "$dpi_aware" "True/PM"
    check "$name: per-monitor DPI awareness, version 2 first" "$dpi_awareness" "PerMonitorV2,PerMonitor"
    check "$name: version 6 of the common controls" "$common_controls" "6.0.0.0"
  else
    check "$name: no window settings" "$dpi_aware$dpi_awareness$common_controls" ""
  fi
done

# The icon group's entries (after its 6-byte header, 14 bytes each: the width, where 0 stands
# for 256, ... and at bytes 13 and 14 the number of the icon resource); the 256-pixel one is a
# PNG file, which Wine decodes into the same pixels.
panelview=$5
large_icon=$(wrestool --extract --raw --type=14 --name=1 "$panelview" 2>/dev/null | od -An -v -tu1 -w14 -j6 |
  awk '$1 == 0 { print $13 + 256 * $14 }')
check "panelview.exe: a 256-pixel icon" "$([[ -n "$large_icon" ]] && echo yes)" "yes"
wrestool --extract --raw --type=3 --name="${large_icon:-0}" "$panelview" >"$scratch/large_icon.png" 2>/dev/null
check "panelview.exe: the 256-pixel icon is PNG" "$(od -An -tx1 -N8 "$scratch/large_icon.png" | tr -d ' ')" \
  "89504e470d0a1a0a"
opaque=$(convert "$scratch/large_icon.png" -alpha extract -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info: \
  2>/dev/null)
facts=$(wine "$probe_program" icon "$(winepath -w "$panelview" 2>/dev/null)" 256 2>/dev/null | tr -d '\r')
check "panelview.exe: Windows loads the 256-pixel icon" \
  "$(fact width "$facts")x$(fact height "$facts"),$(fact opaque_pixels "$facts")" "256x256,$opaque"
facts=$(wine "$probe_program" icon "$(winepath -w "$panelview" 2>/dev/null)" 32 2>/dev/null | tr -d '\r')
check "panelview.exe: and the 32-pixel one" "$(fact width "$facts")x$(fact height "$facts")" "32x32"
finish_checks
