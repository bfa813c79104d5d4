# Objetivos de libFuzzer: su propio proyecto (tests/fuzz/CMakeLists.txt) compilado con clang y los
# sanitizadores en <build>/fuzz, construido junto al resto; cada objetivo es una prueba de ctest que
# lo ejecuta VELMORA_FUZZ_SEGUNDOS (20 por defecto) con scripts/fuzz.
include(ExternalProject)
find_program(VELMORA_CLANG NAMES clang++-14 clang++ REQUIRED)
set(VELMORA_FUZZ_OBJETIVOS
  fuzz_caja
  fuzz_consulta_rest
  fuzz_diagrama
  fuzz_enlaces
  fuzz_entorno
  fuzz_filas_gestor
  fuzz_formula
  fuzz_iconos
  fuzz_json_backend
  fuzz_lectura_json
  fuzz_notas_actividad
  fuzz_nube
  fuzz_plantillas
  fuzz_respuesta_nube
  fuzz_svg
  fuzz_trama_realtime)
set(_lanzador "")
if(CCACHE_PROGRAM)
  set(_lanzador "-DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM}")
endif()
# Un solo trabajo de compilación dentro: el build de fuera ya ocupa el otro (nunca más de dos).
ExternalProject_Add(fuzz
  SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}"
  BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz"
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VELMORA_CLANG} ${_lanzador}
             -DCMAKE_PREFIX_PATH=${CMAKE_PREFIX_PATH}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j 1
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
foreach(objetivo IN LISTS VELMORA_FUZZ_OBJETIVOS)
  add_test(NAME ${objetivo}
           COMMAND "${PROJECT_SOURCE_DIR}/scripts/fuzz" --build "${CMAKE_BINARY_DIR}" ${objetivo})
  set_tests_properties(${objetivo} PROPERTIES TIMEOUT 3600 LABELS fuzz)
endforeach()
