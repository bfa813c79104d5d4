# La conversión de modelos 3D en página web: el servidor local con su clave y, bajo Xvfb, la página de
# verdad en Qt WebEngine con las bibliotecas que viajan con la aplicación. Los modelos los hace
# modelos_web.mjs con los paquetes de .devstack/node-3d.
velmora_test(pruebas_conversion3d
  ConversionWeb3DTest.cpp
  DialogoConversion3DTest.cpp
  DialogoSeparar3DTest.cpp
  ImportarModelo3DTest.cpp
  ModeloConversionTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/conversor3d/ServidorConversion3DTest.cpp)
target_link_libraries(pruebas_conversion3d PRIVATE Qt6::WebEngineWidgets)
target_compile_definitions(pruebas_conversion3d PRIVATE
  VELMORA_NODE_3D="${PROJECT_SOURCE_DIR}/.devstack/node-3d/node_modules"
  VELMORA_MODELOS_WEB="${CMAKE_CURRENT_LIST_DIR}/modelos_web.mjs")
