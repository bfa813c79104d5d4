# Menú de insertar: búsqueda, secciones, recientes e ilustraciones de las tarjetas.
velmora_test(pruebas_editor
  insertar/BusquedaInsertarTest.cpp
  insertar/IlustracionesInsertarTest.cpp)
