# Writes SITE/index.html from PAGE with the sizes of the files the page loads (its loading bar counts them
# all), then SITE/sw.js from WORKER with HERD_SITE_VERSION set to a digest of the site's files: each build that
# changes one of them is a new version, with an offline copy of its own.
foreach(part js wasm data)
  file(SIZE "${SITE}/herdhop.${part}" size)
  string(TOUPPER "${part}" name)
  set(HERD_${name}_BYTES ${size})
endforeach()
configure_file("${PAGE}" "${SITE}/index.html" @ONLY)
set(digest "")
foreach(file index.html manifest.webmanifest herdhop.js herdhop.wasm herdhop.data)
  file(SHA256 "${SITE}/${file}" sum)
  string(APPEND digest "${sum}")
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING "${digest}" 0 16 HERD_SITE_VERSION)
configure_file("${WORKER}" "${SITE}/sw.js" @ONLY)
