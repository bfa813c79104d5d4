# La pestaña de archivos: las reglas puras (nombres de objeto, derechos, hora del cliente, el menú dentro de
# la ventana), las reglas de fila del backend contra el servidor local con un técnico y un administrador, y la
# pestaña y su formulario sin pantalla; el formulario de una subcarpeta con su selector de iconos y sus
# favoritos compartidos.
velmora_test(pruebas_pestana_archivos
  RegistrosArchivosTest.cpp
  ReglasAdminArchivosTest.cpp
  AdminArchivosTest.cpp
  BuscadorArchivosScreenTest.cpp
  ReglasArchivosTest.cpp
  ArchivosScreenTest.cpp
  SubcarpetaTest.cpp
  GaleriaArchivosTest.cpp
  CarpetaScreenTest.cpp
  OperacionesArchivosTest.cpp
  RutasCarpetasTest.cpp
  BarraRutaTest.cpp)
target_include_directories(pruebas_pestana_archivos PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
