# The browser build's site, in ${CMAKE_BINARY_DIR}/site: the game (herdhop.js, .wasm, .data), its page,
# the web app manifest, the offline service worker and the icons, with a .br and a .gz copy of each file that
# compresses.
set(HERD_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(web_src "${CMAKE_SOURCE_DIR}/app/web")

# The assets as the browser gets them: sounds in Ogg Vorbis.
set(web_assets "${CMAKE_BINARY_DIR}/web-assets")
set(web_assets_stamp "${CMAKE_BINARY_DIR}/web-assets.stamp")
# It runs at every build and is quick: it stages only what changed, and only then touches the stamp that
# the game's link (which packs the assets) depends on.
# The fallback fonts are staged first: those in the download join the assets, the large one goes beside the
# page and is fetched when needed (scripts/web/stage-fonts.py).
add_custom_target(herd_web_assets
                  COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web/stage-fonts.py" "${web_assets}" "${HERD_SITE_DIR}"
                          "${web_assets_stamp}"
                  COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web/stage-assets.py" "${HERD_ASSETS_DIR}" "${web_assets}"
                          "${web_assets_stamp}"
                  BYPRODUCTS "${web_assets_stamp}"
                  COMMENT "Staging the assets for the browser (Ogg Vorbis sounds, fallback fonts)")
add_dependencies(herd_web_assets herd_assets herd_sounds)

function(herd_web_game target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${HERD_SITE_DIR}")
  target_link_options(${target} PRIVATE
    --pre-js "${HERD_PLATFORM_PRE_JS}"
    "SHELL:--preload-file ${web_assets}@/assets"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sENVIRONMENT=web
    -g0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${HERD_PLATFORM_PRE_JS}" "${web_assets_stamp}")
  add_dependencies(${target} herd_web_assets)

  # The page (with the sizes of what it loads), the manifest and the icons; the service worker's version is a
  # digest of the game's files, so each build that changes them brings a new offline copy.
  set(page_files "${HERD_SITE_DIR}/index.html" "${HERD_SITE_DIR}/manifest.webmanifest"
                 "${HERD_SITE_DIR}/icon-192.png" "${HERD_SITE_DIR}/icon-512.png" "${HERD_SITE_DIR}/sw.js")
  add_custom_command(OUTPUT ${page_files}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web_src}/manifest.webmanifest" "${HERD_SITE_DIR}"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web/make-icon.py" 192 "${HERD_SITE_DIR}/icon-192.png"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web/make-icon.py" 512 "${HERD_SITE_DIR}/icon-512.png"
    COMMAND ${CMAKE_COMMAND} -DSITE=${HERD_SITE_DIR} -DPAGE=${web_src}/index.html -DWORKER=${web_src}/sw.js
            -P "${CMAKE_SOURCE_DIR}/cmake/web/StampSite.cmake"
    # The Brotli and gzip copies that scripts/web/serve.py sends (only the files that changed are compressed).
    COMMAND node "${CMAKE_SOURCE_DIR}/scripts/web/compress-site.mjs" "${HERD_SITE_DIR}"
    DEPENDS ${target} "${web_src}/index.html" "${web_src}/manifest.webmanifest" "${web_src}/sw.js"
            "${CMAKE_SOURCE_DIR}/scripts/web/make-icon.py" "${CMAKE_SOURCE_DIR}/cmake/web/StampSite.cmake"
            "${CMAKE_SOURCE_DIR}/scripts/web/compress-site.mjs"
    COMMENT "Writing the web page, manifest, icons and service worker, and their compressed copies")
  # The Terms of Service and the Privacy Policy, served by the site itself where the policy card opens them.
  set(site_docs "${HERD_SITE_DIR}/assets/images/Terms Of Service.pdf" "${HERD_SITE_DIR}/assets/images/Privacy Policy.pdf")
  add_custom_command(OUTPUT ${site_docs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${HERD_SITE_DIR}/assets/images"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${HERD_ASSETS_DIR}/images/Terms Of Service.pdf"
            "${HERD_ASSETS_DIR}/images/Privacy Policy.pdf" "${HERD_SITE_DIR}/assets/images"
    DEPENDS herd_policies "${HERD_ASSETS_DIR}/images/Terms Of Service.pdf" "${HERD_ASSETS_DIR}/images/Privacy Policy.pdf"
    COMMENT "Copying the policy documents into the site" VERBATIM)
  add_custom_target(herdhop_site ALL DEPENDS ${page_files} ${site_docs})
endfunction()
