# Objetivos de libFuzzer: su propio proyecto (tests/fuzz/CMakeLists.txt) compilado con clang y los
# sanitizadores en <build>/fuzz, construido junto al resto; cada objetivo es una prueba de ctest que
# lo ejecuta con scripts/fuzz los segundos que le da tests/fuzz/segundos.txt (medidos por la cobertura que
# gana: scripts/fuzz-cobertura), o VELMORA_FUZZ_SEGUNDOS si se da.
include(ExternalProject)
find_program(VELMORA_CLANG NAMES clang++-14 clang++ REQUIRED)
set(VELMORA_FUZZ_OBJETIVOS
  fuzz_actualizaciones
  fuzz_archivos_offline
  fuzz_caja
  fuzz_consulta_rest
  fuzz_diagrama
  fuzz_enlaces
  fuzz_entorno
  fuzz_fichas_diagnostico
  fuzz_filas_bibliotecas
  fuzz_filas_gestor
  fuzz_formula
  fuzz_formularios
  fuzz_iconos
  fuzz_instancia_unica
  fuzz_json_backend
  fuzz_lectura_json
  fuzz_medios_editor
  fuzz_notas_actividad
  fuzz_nombre_seguro
  fuzz_nube
  fuzz_pdf_formulario
  fuzz_peticiones_servidor
  fuzz_piezas_glb
  fuzz_plantillas
  fuzz_prevision_tiempo
  fuzz_respuesta_nube
  fuzz_mensajes_pagina
  fuzz_salida_conversor
  fuzz_svg
  fuzz_tarjeta_instalacion
  fuzz_teselas
  fuzz_texto_medios
  fuzz_trama_realtime
  fuzz_ubicaciones_mapa
  fuzz_saneado_svg)
set(_lanzador "")
if(CCACHE_PROGRAM)
  set(_lanzador "-DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM}")
endif()
# Dentro, tantos trabajos como el build de fuera (CMAKE_BUILD_PARALLEL_LEVEL, o los de ninja por
# defecto): ninja no comparte sus trabajos con otro ninja, y con uno solo este paso, que suele empezar tarde,
# quedaba de cola en un núcleo mientras los demás esperaban. Mientras corre a la vez que el de fuera hay un
# trabajo de más por núcleo, que en tiempo cuesta poco. Su salida va a un registro y se imprime si falla.
set(VELMORA_OPTIMIZACION_FUZZ "-O1" CACHE STRING "Optimización de los objetivos de fuzz (tests/fuzz/CMakeLists.txt)")
ExternalProject_Add(fuzz
  SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}"
  BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz"
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VELMORA_CLANG} ${_lanzador}
             -DCMAKE_PREFIX_PATH=${CMAKE_PREFIX_PATH}
             -DVELMORA_OPTIMIZACION_FUZZ=${VELMORA_OPTIMIZACION_FUZZ}
             -DVELMORA_PCH=${VELMORA_PCH}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/segundos.txt")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/segundos.txt" _lineasSegundos REGEX "^fuzz_[a-z_]+ +[0-9]+")
foreach(linea IN LISTS _lineasSegundos)
  string(REGEX MATCH "^(fuzz_[a-z_]+) +([0-9]+)" _ "${linea}")
  set(_segundos_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
foreach(objetivo IN LISTS VELMORA_FUZZ_OBJETIVOS)
  set(_segundos 20)
  if(DEFINED _segundos_${objetivo})
    set(_segundos ${_segundos_${objetivo}})
  endif()
  add_test(NAME ${objetivo}
           COMMAND "${PROJECT_SOURCE_DIR}/scripts/fuzz" --build "${CMAKE_BINARY_DIR}" --por-defecto ${_segundos}
                   ${objetivo})
  set_tests_properties(${objetivo} PROPERTIES TIMEOUT 3600 LABELS fuzz)
endforeach()
