# La biblioteca 3D compartida y su galería: contra el servidor local (filas, cubos, reglas, usos) y, bajo
# Xvfb, con Qt WebEngine de verdad (la miniatura de la página del visor, la vista viva, la vista grande, la
# subida con separación). Los modelos los hace el guion de tests/editor/conversor3d.
velmora_test(pruebas_galeria
  Biblioteca3DTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/simuladores/BibliotecaHtmlTest.cpp
  GaleriaVistaTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/vivo/paginahtml/PaginaHtmlTest.cpp)
target_include_directories(pruebas_galeria PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
target_link_libraries(pruebas_galeria PRIVATE Qt6::WebEngineWidgets)
target_compile_definitions(pruebas_galeria PRIVATE
  VELMORA_NODE_3D="${PROJECT_SOURCE_DIR}/.devstack/node-3d/node_modules"
  VELMORA_WEB="${PROJECT_SOURCE_DIR}/app/assets/web"
  VELMORA_MODELOS_WEB="${PROJECT_SOURCE_DIR}/tests/editor/conversor3d/modelos_web.mjs")
