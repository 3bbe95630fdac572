# Derives the plug-in identifiers from the maker's web site and the product name, so that one
# setting changes all of them.
#   TONALITH_WEBSITE_HOST  corvane.example
#   TONALITH_REVERSE_DOMAIN example.corvane
#   TONALITH_BUNDLE_ID     example.corvane.Tonalith
#   TONALITH_CLAP_ID       example.corvane.tonalith (hosts keep it in their projects: never change it)

string(REGEX MATCH "^[A-Za-z][A-Za-z0-9+.-]*://([^/:?#]+)" _tonalith_url_match "${TONALITH_WEBSITE_URL}")

if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "TONALITH_WEBSITE_URL must be an absolute URL with a host name, got '${TONALITH_WEBSITE_URL}'")
endif()

string(TOLOWER "${CMAKE_MATCH_1}" TONALITH_WEBSITE_HOST)
string(REGEX REPLACE "^www\\." "" _tonalith_host "${TONALITH_WEBSITE_HOST}")
string(REPLACE "." ";" _tonalith_labels "${_tonalith_host}")
list(REVERSE _tonalith_labels)
list(JOIN _tonalith_labels "." TONALITH_REVERSE_DOMAIN)
set(TONALITH_BUNDLE_ID "${TONALITH_REVERSE_DOMAIN}.${TONALITH_PRODUCT_NAME}")
string(TOLOWER "${TONALITH_REVERSE_DOMAIN}.${TONALITH_PRODUCT_NAME}" TONALITH_CLAP_ID)

# The site without its trailing slash, so that paths can be appended with one.
string(REGEX REPLACE "/+$" "" TONALITH_WEBSITE_BASE "${TONALITH_WEBSITE_URL}")
