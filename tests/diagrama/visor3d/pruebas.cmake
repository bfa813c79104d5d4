# El visor 3D en Qt WebEngine de verdad (WebGL sobre llvmpipe bajo Xvfb): las páginas con sus bibliotecas
# del esquema propio, modelos del almacenamiento del servidor local hechos por
# tests/editor/modelo3d/modelos.mjs, el puente de mensajes y el controlador. Un solo ejecutable, todos sus
# casos en un proceso (Chromium arranca una vez). El guion de la instalación se prueba aparte.
velmora_test(pruebas_visor3d
  CompanerosVisor3DTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/editor/modelo3d/DialogosModelo3DTest.cpp
  ImportesPaginas3DTest.cpp
  PuntosModelo3DTest.cpp
  Recorrido3DTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/editor/modelo3d/Visor3DTest.cpp)
target_include_directories(pruebas_visor3d PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend"
  "${PROJECT_SOURCE_DIR}/tests/diagrama/escena" "${PROJECT_SOURCE_DIR}/tests/diagrama/edicion"
  "${PROJECT_SOURCE_DIR}/tests/editor/propiedades")
target_link_libraries(pruebas_visor3d PRIVATE Qt6::WebEngineWidgets)
target_compile_definitions(pruebas_visor3d PRIVATE
  VELMORA_NODE_3D="${PROJECT_SOURCE_DIR}/.devstack/node-3d/node_modules"
  VELMORA_MODELOS_3D="${PROJECT_SOURCE_DIR}/tests/editor/modelo3d/modelos.mjs")

# Una integridad cambiada para la instalación sin tocar nada de lo instalado, con un mensaje claro.
add_test(NAME InstalarLibsWeb.IntegridadCambiadaParaLaInstalacion
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/integridad-cambiada.sh" "${PROJECT_SOURCE_DIR}/scripts/instalar-libs-web"
          "${CMAKE_CURRENT_BINARY_DIR}/libs_web_integridad")

# El bloqueo de npm: una integridad distinta de la de la lista, o la de una dependencia cambiada, paran la
# instalación sin tocar nada.
add_test(NAME InstalarLibsWeb.BloqueoCambiadoParaLaInstalacion
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/bloqueo-cambiado.sh" "${PROJECT_SOURCE_DIR}/scripts/instalar-libs-web"
          "${PROJECT_SOURCE_DIR}/scripts/libs-web" "${CMAKE_CURRENT_BINARY_DIR}/libs_web_bloqueo")

# Los diálogos que preparan un modelo 3D en una ventana, para mirarlos bajo X (no es una prueba).
add_executable(velmora_anfitrion_modelo3d EXCLUDE_FROM_ALL
  ${PROJECT_SOURCE_DIR}/tests/editor/modelo3d/AnfitrionModelo3D.cpp)
target_link_libraries(velmora_anfitrion_modelo3d PRIVATE app soporte Qt6::WebEngineWidgets)
velmora_opciones(velmora_anfitrion_modelo3d)
