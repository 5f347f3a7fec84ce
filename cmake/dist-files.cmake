# Helpers of the release packing (cmake/dist-build.cmake) and its test
# (tests/dist/CheckZip.cmake).

# One side of "name=file" entries: NAME the names in the package, FILE the
# files they are made from.
function(pinwall_dist_part out part entries)
  if(part MATCHES "^NAME$")
    set(pattern "=.*$")
  else()
    set(pattern "^[^=]*=")
  endif()
  set(parts)
  foreach(entry ${entries})
    string(REGEX REPLACE "${pattern}" "" value "${entry}")
    list(APPEND parts "${value}")
  endforeach()
  set(${out} "${parts}" PARENT_SCOPE)
endfunction()

# The text with CRLF line ends.
function(pinwall_dist_crlf out text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A header's licence (zlib.h's): its opening comment, CRLF.
function(pinwall_dist_header_notice out header)
  file(READ ${header} text)
  string(FIND "${text}" "*/" end)
  if(NOT text MATCHES "^/\\*" OR end LESS 0)
    message(FATAL_ERROR "${header} does not open with its notice")
  endif()
  math(EXPR length "${end} - 3")
  string(SUBSTRING "${text}" 3 ${length} notice)
  pinwall_dist_crlf(notice "${notice}")
  set(${out} "${notice}" PARENT_SCOPE)
endfunction()

# The read-me with its version, CRLF, still in UTF-8.
function(pinwall_dist_readme out file version)
  file(READ ${file} text)
  string(REPLACE "@PINWALL_VERSION@" "${version}" text "${text}")
  pinwall_dist_crlf(text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
