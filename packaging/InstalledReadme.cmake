# The README as installed, beside the documents installed in the documentation folder:
#   cmake -DIN=README.md -DOUT=<build>/packaging/doc/README.md -DINSTALLED="A.md;B.md" \
#     -P InstalledReadme.cmake
# A link to docs/NAME.md of an installed document becomes a link to NAME.md beside it, and a
# name docs/NAME.md in the text becomes NAME.md; a link to a document that is not installed
# becomes its name in the text, said to be in the sources.
cmake_minimum_required(VERSION 3.25)
file(READ ${IN} text)
string(REGEX MATCHALL "\\[[^]]*\\]\\(docs/[A-Za-z0-9-]+\\.md\\)" links "${text}")
foreach(link IN LISTS links)
  string(REGEX REPLACE ".*\\(docs/([A-Za-z0-9-]+\\.md)\\)$" "\\1" name "${link}")
  if(name IN_LIST INSTALLED)
    string(REPLACE "${link}" "[${name}](${name})" text "${text}")
  else()
    string(REPLACE "${link}" "`docs/${name}` of the sources" text "${text}")
  endif()
endforeach()
foreach(name IN LISTS INSTALLED)
  string(REPLACE "docs/${name}" "${name}" text "${text}")
endforeach()
file(WRITE ${OUT} "${text}")
