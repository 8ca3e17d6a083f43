#!/usr/bin/env bash
# Names each test of the last run of CTest in BUILD_DIR that was skipped, with the line it
# printed to say why, since CTest itself prints nothing for a skipped test but its name. `make
# test` runs it after each folder's tests, from the JUnit report it has CTest write
# (BUILD_DIR/Testing/Temporary/LastTestJUnit.xml): unlike CTest's log, the report tells a test
# skipped by its exit code from one that passed. Prints nothing when none was skipped.
#   report_skipped.sh BUILD_DIR
set -euo pipefail
report="$1/Testing/Temporary/LastTestJUnit.xml"
[[ -f "$report" ]] || exit 0
# Each test case of the report is a <testcase name="..."> element, with a <skipped message="...">
# when it was skipped and its output in <system-out>. The reason is the message of a GoogleTest
# case that skipped itself (the lines after "FILE:LINE: Skipped"), else the last line that the
# test printed, else CTest's own word for it (its exit code).
awk -v folder="$1" '
  function unescape(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
    return text
  }
  function attribute(line, key,    start, rest) {
    start = index(line, " " key "=\"")
    if (start == 0) return ""
    rest = substr(line, start + length(key) + 3)
    return unescape(substr(rest, 1, index(rest, "\"") - 1))
  }
  function finish_case(    reason) {
    if (!skipped) return
    reason = gtest_reason != "" ? gtest_reason : (last_line != "" ? last_line : "(it printed nothing; CTest: " message ")")
    count++
    lines[count] = "  " name ": " reason
  }
  function take(line) {
    line = unescape(line)
    sub(/\r$/, "", line)
    if (in_gtest_reason && line ~ /^\[  SKIPPED \]/) in_gtest_reason = 0
    else if (in_gtest_reason && line != "") gtest_reason = gtest_reason (gtest_reason == "" ? "" : " ") line
    if (line ~ /: Skipped$/) { in_gtest_reason = 1; gtest_reason = "" }
    if (line ~ /[^ \t]/) last_line = line
  }
  /^[ \t]*<testcase / {
    name = attribute($0, "name"); skipped = 0; message = ""; gtest_reason = ""; last_line = ""
    in_gtest_reason = 0; in_output = 0
  }
  # Only what the test itself asked for: a test that CTest could not start has failed.
  /^[ \t]*<skipped / { message = attribute($0, "message"); skipped = message ~ /^SKIP_/ }
  {
    line = $0
    if (!in_output && (start = index(line, "<system-out>")) > 0) {
      in_output = 1
      line = substr(line, start + length("<system-out>"))
    }
    if (in_output) {
      end = index(line, "</system-out>")
      if (end > 0) { line = substr(line, 1, end - 1); in_output = 0 }
      if (end != 1) take(line)
    }
  }
  /^[ \t]*<\/testcase>/ { finish_case() }
  END {
    if (count == 0) exit
    print folder ": " count " test" (count == 1 ? "" : "s") " skipped:"
    for (i = 1; i <= count; i++) print lines[i]
  }
' "$report"
