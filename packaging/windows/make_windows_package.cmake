# Makes the zip and the installer of the Windows programs from the files given, in a way that
# two builds of the same sources give the same bytes, whenever and wherever they are made:
# every file that goes in carries the sources' date and fixed permissions, the zip holds its
# members in the order of their names without the owner and the extra times, and the
# installer's package code and dates come from the sources instead of a random number and the
# clock. Run by the build (CMakeLists.txt beside this file):
#   cmake -DFILES=a;b;... -DICON=... -DWXS=... -DSTAGE=... -DZIP_FILE=... -DMSI_FILE=...
#         -DDATE_EPOCH=... -DVERSION=... -DUPGRADE_CODE=... -DWIXL=... -DMSIBUILD=... -DZIP=...
#         -P make_windows_package.cmake

# run(FOLDER COMMAND...): runs COMMAND in FOLDER, and stops the build when it fails.
function(run folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
endfunction()

# The files, alone in a folder of their own named as the package (the zip's one top folder,
# so that unpacking it makes one folder), as the zip and the installer take them.
get_filename_component(package_name "${ZIP_FILE}" NAME_WLE)
set(files "${STAGE}/${package_name}")
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${files}")
set(names "")
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  list(APPEND names "${name}")
  file(COPY_FILE "${file}" "${files}/${name}")
endforeach()
list(SORT names)
file(COPY_FILE "${ICON}" "${files}/panelview.ico")
file(GLOB staged "${files}/*")
file(CHMOD ${staged} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB programs "${files}/*.exe")
file(CHMOD ${programs} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                         WORLD_READ WORLD_EXECUTE)
file(CHMOD "${files}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                            WORLD_READ WORLD_EXECUTE)
run("${files}" touch -d "@${DATE_EPOCH}" ${staged} "${files}")

# The zip and the installer write the files' times as a date and a time of day in the local
# time zone, so they are made in UTC wherever the build runs.
set(in_utc "${CMAKE_COMMAND}" -E env TZ=UTC0)

# -X: no owner and no times beyond the one of the format. The top folder's entry comes first,
# then its files; zip takes a folder named without -r as its entry alone.
file(REMOVE "${ZIP_FILE}")
list(TRANSFORM names PREPEND "${package_name}/" OUTPUT_VARIABLE members)
run("${STAGE}" ${in_utc} "${ZIP}" -X -q -9 "${ZIP_FILE}" "${package_name}/" ${members})

file(REMOVE "${MSI_FILE}")
run("${files}" ${in_utc} "${WIXL}" --arch x86 -o "${MSI_FILE}" "${WXS}")
# wixl draws the package code at random and dates the package with the clock. The package
# code names these very files of this version, so it is derived from them; both dates are the
# sources'. msibuild writes them into the package's summary information.
set(contents "${VERSION}")
foreach(name IN LISTS names)
  file(SHA256 "${files}/${name}" hash)
  string(APPEND contents " ${name}=${hash}")
endforeach()
string(UUID package_code NAMESPACE "${UPGRADE_CODE}" NAME "panelview package ${contents}" TYPE SHA1 UPPER)
set(ENV{SOURCE_DATE_EPOCH} "${DATE_EPOCH}")
string(TIMESTAMP date "%Y/%m/%d %H:%M:%S" UTC)
get_filename_component(work "${STAGE}" DIRECTORY)
set(summary "${work}/_SummaryInformation.idt")
# The table's column names, their types, and the table's name with its key; then one row per
# property: 9 the package code, 12 the time of creation, 13 the time of the last save.
file(WRITE "${summary}" "PropertyId\tValue\ni2\tl255\n_SummaryInformation\tPropertyId\n"
                        "9\t{${package_code}}\n12\t${date}\n13\t${date}\n")
# wixl leaves the File table's versions empty. Windows Installer compares a program's version
# with that of the file already there to decide which one stays, and keeps a hash only for
# files without a version: so the programs get the version of their version resource (the
# four numbers, in its language, US English) and lose their hash.
string(REPLACE "." ";" numbers "${VERSION}")
list(LENGTH numbers count)
while(count LESS 4)
  list(APPEND numbers 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN numbers "." file_version)
set(queries "")
foreach(name IN LISTS names)
  if(name MATCHES "\\.exe$")
    list(APPEND queries
         -q "UPDATE `File` SET `Version` = '${file_version}', `Language` = '1033' WHERE `File` = '${name}'"
         -q "DELETE FROM `MsiFileHash` WHERE `File_` = '${name}'")
  endif()
endforeach()
run("${files}" ${in_utc} "${MSIBUILD}" "${MSI_FILE}" ${queries} -i "${summary}")
