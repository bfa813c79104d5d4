# Reasignar equipos: los textos de las filas y de los avisos, la carga del diálogo contra el simulador del
# cloud con los equipos de la demostración y el diálogo, la píldora y el aviso del panel en un navegador.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_reasignar)
velmora_test(pruebas_reasignar
  AvisosReasignarTest.cpp
  ImportarPantallasTest.cpp
  ReasignarEquiposTest.cpp)
target_include_directories(pruebas_reasignar PRIVATE ${PROJECT_SOURCE_DIR}/tests/editor/pantallas
  ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen)
# El diálogo y los avisos en una ventana, para mirarlos bajo X (no es una prueba).
add_executable(velmora_anfitrion_reasignar EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/AnfitrionReasignar.cpp)
target_link_libraries(velmora_anfitrion_reasignar PRIVATE app soporte)
velmora_opciones(velmora_anfitrion_reasignar)
