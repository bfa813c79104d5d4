# El asistente de instalaciones: sus reglas como tablas, su marco y sus pasos dibujados en offscreen y, contra
# el servidor de pruebas del backend, el alta, la edición, la baja y el borrado, y la prueba y la copia de los
# avisos por correo.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_asistente_instalacion)
list(APPEND VELMORA_PRUEBAS_UN_PROCESO pruebas_asistente_instalacion)
set(VELMORA_PRUEBAS_POR_SUITE_pruebas_asistente_instalacion "AsistenteInstalacionServidor.*:AccesosAvisosServidor.*:AvisosPruebaServidor.*")
velmora_test(pruebas_asistente_instalacion
  EstadoTarjetaFormTest.cpp
  PasoAccesosTest.cpp
  PasoAvisosTest.cpp
  TarjetaFormScreenTest.cpp)
