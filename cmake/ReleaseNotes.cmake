# The releases, read from NEWS, the one place of each version's date and notes: the AppStream
# metadata's <release> elements (PANEL_RELEASES_XML) and the Debian changelog
# (PANEL_DEBIAN_CHANGELOG) are made from it when the build is configured. The newest entry
# must be the version that project() names, so that a new version cannot ship without notes.
#
# An entry of NEWS:
#   panelview 1.0 (2026-12-24)
#
#     * A note, whose further lines
#       are indented by four spaces.
set(panel_news "${PROJECT_SOURCE_DIR}/NEWS")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${panel_news}")
file(STRINGS "${panel_news}" panel_news_lines)

# "Thu, 24 Dec 2026 12:00:00 +0000", the changelog's form of a date (at noon, UTC).
function(panel_rfc2822_date date output)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Days since 1970-01-01 (a Thursday), by the civil calendar's rules.
  if(month LESS_EQUAL 2)
    math(EXPR year_from_march "${year} - 1")
    math(EXPR month_from_march "${month} + 9")
  else()
    set(year_from_march ${year})
    math(EXPR month_from_march "${month} - 3")
  endif()
  math(EXPR era "${year_from_march} / 400")
  math(EXPR year_of_era "${year_from_march} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR weekday "(${days} + 4) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  set(day_text "${day}")
  if(day LESS 10)
    set(day_text "0${day}")
  endif()
  set(${output} "${weekday_name}, ${day_text} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# Reads the entries: per entry its version, its date, its lines of notes as they are written
# (for the changelog) and its notes as XML (for the metadata). A note is kept as text until
# the next one starts, since it may hold ";", which a CMake list would split at.
set(panel_versions "")
set(panel_entry -1)
set(panel_note "")
macro(panel_end_note)
  if(NOT panel_note STREQUAL "")
    panel_xml_escape("${panel_note}" panel_note)
    string(APPEND panel_xml_${panel_entry} "          <li>${panel_note}</li>\n")
    set(panel_note "")
  endif()
endmacro()
foreach(line IN LISTS panel_news_lines)
  if(line MATCHES "^panelview ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    panel_end_note()
    math(EXPR panel_entry "${panel_entry} + 1")
    list(APPEND panel_versions "${CMAKE_MATCH_1}")
    set(panel_date_${panel_entry} "${CMAKE_MATCH_2}")
    set(panel_lines_${panel_entry} "")
    set(panel_xml_${panel_entry} "")
  elseif(panel_entry GREATER_EQUAL 0 AND line MATCHES "^  \\* (.+)$")
    panel_end_note()
    set(panel_note "${CMAKE_MATCH_1}")
    string(APPEND panel_lines_${panel_entry} "${line}\n")
  elseif(panel_entry GREATER_EQUAL 0 AND NOT panel_note STREQUAL "" AND line MATCHES "^    (.+)$")
    string(APPEND panel_note " ${CMAKE_MATCH_1}")
    string(APPEND panel_lines_${panel_entry} "${line}\n")
  elseif(panel_entry GREATER_EQUAL 0 AND NOT line STREQUAL "")
    message(FATAL_ERROR "NEWS: a line of an entry neither starts a note (\"  * \") nor goes on with one "
                        "(four spaces): \"${line}\"")
  endif()
endforeach()
panel_end_note()
if(panel_entry LESS 0)
  message(FATAL_ERROR "NEWS has no entry \"panelview VERSION (YYYY-MM-DD)\".")
endif()
list(GET panel_versions 0 panel_newest_version)
if(NOT panel_newest_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The newest entry of NEWS is version ${panel_newest_version}, but project() names "
                      "${PROJECT_VERSION}: add an entry \"panelview ${PROJECT_VERSION} (YYYY-MM-DD)\" at its top.")
endif()

set(PANEL_RELEASES_XML "")
set(PANEL_DEBIAN_CHANGELOG "")
foreach(entry RANGE ${panel_entry})
  list(GET panel_versions ${entry} version)
  set(date "${panel_date_${entry}}")
  if(panel_xml_${entry} STREQUAL "")
    message(FATAL_ERROR "NEWS: version ${version} has no notes.")
  endif()
  string(APPEND PANEL_RELEASES_XML "    <release version=\"${version}\" date=\"${date}\">\n"
                                   "      <description>\n        <ul>\n${panel_xml_${entry}}"
                                   "        </ul>\n      </description>\n    </release>\n")
  panel_rfc2822_date("${date}" changelog_date)
  if(entry GREATER 0)
    string(APPEND PANEL_DEBIAN_CHANGELOG "\n")
  endif()
  string(APPEND PANEL_DEBIAN_CHANGELOG "panelview (${version}) unstable; urgency=medium\n\n"
                                       "${panel_lines_${entry}}\n"
                                       " -- ${PANEL_PACKAGE_MAINTAINER}  ${changelog_date}\n")
endforeach()
# The metadata's template ends the last line itself.
string(REGEX REPLACE "\n$" "" PANEL_RELEASES_XML "${PANEL_RELEASES_XML}")
