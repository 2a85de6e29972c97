# Writes the service worker of the web build's site (cmake -P): SITE is the
# site folder, TEMPLATE the worker's source, FILES the site's files to cache,
# separated by '|'. The build's version is a hash of those files' contents, so
# that any change to any of them makes a new cache.
string(REPLACE "|" ";" files "${FILES}")
set(hashes "")
set(PV_WEB_FILES "")
foreach(file IN LISTS files)
  if(NOT EXISTS "${SITE}/${file}")
    message(FATAL_ERROR "the site has no ${file} to cache")
  endif()
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  if(PV_WEB_FILES)
    string(APPEND PV_WEB_FILES ", ")
  endif()
  string(APPEND PV_WEB_FILES "'${file}'")
endforeach()
string(SHA256 PV_WEB_VERSION "${hashes}")
string(SUBSTRING "${PV_WEB_VERSION}" 0 16 PV_WEB_VERSION)
# Written only when it changes: the browser then sees a new worker.
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
