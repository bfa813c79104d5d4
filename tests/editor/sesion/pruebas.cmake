# La sesión de edición del diagrama (carga, borrador, publicación, versiones, salida) y la presencia de
# los otros editores, contra el servidor local.
velmora_test(pruebas_sesion_edicion
  DiagramaEditorScreenTest.cpp
  DialogosSesionTest.cpp
  FuentesEditorTest.cpp
  PresenciaEdicionTest.cpp
  SesionEdicionTest.cpp
  SesionPrueba.h)
target_include_directories(pruebas_sesion_edicion PRIVATE ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen
  ${PROJECT_SOURCE_DIR}/tests/editor/pantallas)
