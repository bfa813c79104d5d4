# La barra del editor: la tabla de las herramientas de insertar y la barra sobre una sesión de edición de
# verdad contra el servidor local (anchos de la ventana, estado del borrador, botón de publicar, zoom, menú
# del lienzo, vista previa). Un proceso por caso: los ajustes del lienzo son de todo el proceso.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_barra_editor)
velmora_test(pruebas_barra_editor
  BarraEditorTest.cpp
  HerramientasEditorTest.cpp)
target_include_directories(pruebas_barra_editor PRIVATE ${PROJECT_SOURCE_DIR}/tests/diagrama/almacen
  ${PROJECT_SOURCE_DIR}/tests/editor/pantallas)
