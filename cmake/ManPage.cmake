# Writes the man page with the project's version in its title line (cmake -P, with
# IN, OUT and VERSION set), so the page and --version never disagree.
file(READ "${IN}" page)
string(REGEX REPLACE "(\\.TH ZORTANA 1 \"[^\"]*\" \")zortana [^\"]*\"" "\\1zortana ${VERSION}\""
  out "${page}")
if(out STREQUAL page AND NOT page MATCHES "zortana ${VERSION}\"")
  message(FATAL_ERROR "${IN}: no .TH line naming the version")
endif()
file(WRITE "${OUT}" "${out}")
