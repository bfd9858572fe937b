# The web page: the program's libraries compiled to WebAssembly with Emscripten, in one file of
# glue with the module inside, and the page and the command line around it.
add_executable(quorvel-engine ${PROJECT_SOURCE_DIR}/app/web_main.cpp)
target_link_libraries(quorvel-engine PRIVATE driver quorvel_warnings)
# A fresh instance for every run, started by hand; the run's exit flushes its files. Nothing is
# evaluated from text, so the page's Content-Security-Policy needs no 'unsafe-eval'. The glue
# reads only the settings that engine.mjs gives it, which keeps the page small.
target_link_options(quorvel-engine PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createQuorvel -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,worker,node
  -sDYNAMIC_EXECUTION=0 -sMALLOC=emmalloc -sEXPORTED_RUNTIME_METHODS=FS,callMain -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_IMPORTS=[wait_picked]
  -sINCOMING_MODULE_JS_API=instantiateWasm,preRun,quit,print,printErr,noInitialRun)
set_target_properties(quorvel-engine PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

set(web_sources page.html page.css page.mjs worker.js engine.mjs bytes.mjs console.mjs table.mjs reading.mjs
  notices.mjs players.mjs rows.mjs fields.mjs store.mjs passes.mjs channel.mjs guide.mjs print.mjs
  findings.mjs)
set(shared_headers ${PROJECT_SOURCE_DIR}/roster/roster.h ${PROJECT_SOURCE_DIR}/roster/sheet.h ${PROJECT_SOURCE_DIR}/stats/statistics.h
  ${PROJECT_SOURCE_DIR}/app/run.h)
list(TRANSFORM web_sources PREPEND ${PROJECT_SOURCE_DIR}/web/)
find_program(QUORVEL_WEB_PYTHON NAMES python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/quorvel.html
  COMMAND ${QUORVEL_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make_page.py
          ${PROJECT_SOURCE_DIR}/web $<TARGET_FILE:quorvel-engine> ${PROJECT_VERSION}
          ${PROJECT_BINARY_DIR}/quorvel.html
  DEPENDS quorvel-engine ${web_sources} ${shared_headers} ${PROJECT_SOURCE_DIR}/tools/make_page.py
          ${PROJECT_SOURCE_DIR}/tools/shared_module.py ${PROJECT_SOURCE_DIR}/tools/minify/package-lock.json
          ${PROJECT_SOURCE_DIR}/tools/zip/package-lock.json
  VERBATIM)
# The command line's modules, beside the glue they load.
set(cli_modules cli.mjs engine.mjs bytes.mjs)
set(cli_outputs ${PROJECT_BINARY_DIR}/quorvel-cli.mjs ${PROJECT_BINARY_DIR}/engine.mjs
  ${PROJECT_BINARY_DIR}/bytes.mjs)
add_custom_command(OUTPUT ${cli_outputs}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/cli.mjs ${PROJECT_BINARY_DIR}/quorvel-cli.mjs
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/engine.mjs ${PROJECT_BINARY_DIR}/engine.mjs
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/bytes.mjs ${PROJECT_BINARY_DIR}/bytes.mjs
  DEPENDS ${PROJECT_SOURCE_DIR}/web/cli.mjs ${PROJECT_SOURCE_DIR}/web/engine.mjs
          ${PROJECT_SOURCE_DIR}/web/bytes.mjs
  VERBATIM)
add_custom_target(page ALL DEPENDS ${PROJECT_BINARY_DIR}/quorvel.html ${cli_outputs})

# The reader's loops are where a run spends its time, so they are built for speed; the rest is
# built for size, which keeps the page small.
set_property(TARGET roster text APPEND PROPERTY COMPILE_OPTIONS -O2)
# The roster checks run after the sums, over a few bytes of each roster, so they are built for
# size like the rest.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/roster/check.cpp TARGET_DIRECTORY roster APPEND PROPERTY
  COMPILE_OPTIONS -Oz)
