# El editor: el selector de color y su cuentagotas; el menú de insertar (búsqueda, secciones, recientes,
# ilustraciones de las tarjetas, y el panel y su botón sobre una página de prueba); el panel de propiedades
# (su kit de campos, sus bloques plegables y la lista de un elemento sobre un controlador de verdad).
velmora_test(pruebas_editor
  color/ColorTest.cpp
  color/CuentagotasTest.cpp
  color/SelectorColorTest.cpp
  insertar/BusquedaInsertarTest.cpp
  insertar/IlustracionesInsertarTest.cpp
  insertar/MenuInsertarTest.cpp
  propiedades/CamposPropiedadesTest.cpp
  propiedades/PanelPropiedadesTest.cpp
  propiedades/SeccionesPropiedadesTest.cpp)
target_include_directories(pruebas_editor PRIVATE ${CMAKE_CURRENT_LIST_DIR}/insertar
  ${CMAKE_CURRENT_LIST_DIR}/propiedades ${CMAKE_CURRENT_LIST_DIR}/../diagrama/edicion)
# El cuentagotas otra vez en una pantalla de escala 2: la captura y la lente en píxeles de dispositivo.
add_test(NAME pruebas_editor_cuentagotas_escala2
  COMMAND pruebas_editor "--gtest_filter=Cuentagotas.*:PosicionLupa*")
set_tests_properties(pruebas_editor_cuentagotas_escala2 PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" LABELS widgets)
