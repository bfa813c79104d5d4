# Los avisos de cambio de cobertura y el resumen de planificación por correo: sus textos como tablas sobre el
# reloj falso; contra el servidor de pruebas del backend, el acuse, las reglas de las dos tablas y la función
# "notificar-planificacion" con su buzón; y la pantalla y el diálogo dibujados en offscreen.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_avisos_cobertura)
list(APPEND VELMORA_PRUEBAS_UN_PROCESO pruebas_avisos_cobertura)
set(VELMORA_PRUEBAS_POR_SUITE_pruebas_avisos_cobertura "AvisosCoberturaServidor.*:PantallasAvisosServidor.*")
velmora_test(pruebas_avisos_cobertura
  AvisosCoberturaServidorTest.cpp
  PantallasAvisosTest.cpp
  TextosAvisosCoberturaTest.cpp)
