velmora_test(pruebas_editor
  color/ColorTest.cpp
  color/CuentagotasTest.cpp
  color/SelectorColorTest.cpp)
# El cuentagotas otra vez en una pantalla de escala 2: la captura y la lente en píxeles de dispositivo.
add_test(NAME pruebas_editor_cuentagotas_escala2
  COMMAND pruebas_editor "--gtest_filter=Cuentagotas.*:PosicionLupa*")
set_tests_properties(pruebas_editor_cuentagotas_escala2 PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" LABELS widgets)
