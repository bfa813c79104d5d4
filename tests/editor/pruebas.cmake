# Menú de insertar: búsqueda, secciones, recientes, ilustraciones de las tarjetas, y el panel y su botón
# sobre una página de prueba.
velmora_test(pruebas_editor
  insertar/BusquedaInsertarTest.cpp
  insertar/IlustracionesInsertarTest.cpp
  insertar/MenuInsertarTest.cpp)
target_include_directories(pruebas_editor PRIVATE ${CMAKE_CURRENT_LIST_DIR}/insertar)
