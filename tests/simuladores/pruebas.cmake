# La pestaña de simuladores contra el servidor local, sin pantalla: lo que ve un usuario y un administrador,
# la búsqueda sin tildes, abrir, empezar de nuevo y volver, y el diálogo de subir.
velmora_test(pruebas_simuladores
  SimuladoresScreenTest.cpp)
target_include_directories(pruebas_simuladores PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
