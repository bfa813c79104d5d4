# El editor de reglas de alarma del producto: su formulario sin widgets (la validación en su orden, la fila
# que se guarda, los campos numéricos y los avisos a otros) como tablas, y el editor sin pantalla contra el
# backend de pruebas. La pestaña de alarmas: sus textos y las medidas de la ventana flotante como tablas en
# el reloj falso, el estado de la ventana flotante con su caja en una carpeta temporal, la pestaña sin
# pantalla contra el backend de pruebas, y el panel del menú y la ventana flotante con arrastres de QTest.
velmora_test(pruebas_velmora_technology
  EditorAlarmaTest.cpp
  FormularioAlarmaTest.cpp
  PanelVentanaAvisosTest.cpp
  PestanaVelmoraTest.cpp
  TextosPestanaVelmoraTest.cpp
  VentanaAvisosVelmoraTest.cpp)
