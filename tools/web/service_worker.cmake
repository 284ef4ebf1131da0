# SPDX-License-Identifier: MIT
# Writes the page's service worker (cmake -P, after the page is linked):
#   -DPAGE_DIR=the built page's folder -DTEMPLATE=tools/web/service_worker.js
#   -DPAGE_FILES="nakrulen.html;..." (the page itself first) -DOUTPUT=.../nakrulen-sw.js
# Its cache is named after a hash of every file it keeps, so a build that changes any of them
# makes a new worker, and one that changes none leaves the worker as it is.
cmake_minimum_required(VERSION 3.22)  # @NAME@ in a quoted argument is no variable
set(contents "")
set(names "")
foreach(file ${PAGE_FILES})
  if(NOT EXISTS "${PAGE_DIR}/${file}")
    message(FATAL_ERROR "the page's file ${file} is not in ${PAGE_DIR}")
  endif()
  file(SHA256 "${PAGE_DIR}/${file}" hash)
  string(APPEND contents "${file} ${hash}\n")
  list(APPEND names "'${file}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING "${version}" 0 16 version)
list(JOIN names ", " names)
file(READ "${TEMPLATE}" worker)
string(REPLACE "@PAGE_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@PAGE_FILES@" "${names}" worker "${worker}")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${worker}" @ONLY)
