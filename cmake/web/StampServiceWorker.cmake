# Writes SITE/sw.js from TEMPLATE with HERD_SITE_VERSION set to a digest of the site's files.
set(digest "")
foreach(file index.html manifest.webmanifest herdhop.js herdhop.wasm herdhop.data)
  file(SHA256 "${SITE}/${file}" sum)
  string(APPEND digest "${sum}")
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING "${digest}" 0 16 HERD_SITE_VERSION)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
