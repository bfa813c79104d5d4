# El exportador de un visor en la plataforma offscreen: imágenes de una y de varias pantallas, los
# diálogos de opciones y de destino, el aviso de progreso y sus cierres, la píldora y la capa sobre el
# visor, mostrar en la carpeta, los vídeos por el grabador del programa y los fallos.
velmora_test(pruebas_exportador
  ApoyoExportador.h
  AvisoExportarTest.cpp
  AvisoGrabacionTest.cpp
  DialogoExportarTest.cpp
  ImagenesExportadorTest.cpp
  MostrarEnCarpetaTest.cpp
  VideoExportadorTest.cpp)
# El grabador MP4 del programa (su canal) y FFmpeg para leer de vuelta lo grabado.
target_link_libraries(pruebas_exportador PRIVATE Qt6::DBus runner_nucleo PkgConfig::FFMPEG)
# Mostrar en la carpeta en una sesión de D-Bus propia: sin el gestor de archivos del escritorio, el
# de mentira de la prueba y, sin él, la carpeta abierta.
add_test(NAME "MostrarEnCarpeta[sesion_propia]"
         COMMAND dbus-run-session -- "$<TARGET_FILE:pruebas_exportador>" "--gtest_filter=MostrarEnCarpeta.*")
set_tests_properties("MostrarEnCarpeta[sesion_propia]" PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_BUS_PROPIO=1" LABELS widgets)
# Herramienta, no prueba: capturas bajo X del diálogo con seis pantallas y de la píldora de un vídeo.
add_executable(velmora_capturas_exportar ${CMAKE_CURRENT_LIST_DIR}/CapturasExportar.cpp)
target_link_libraries(velmora_capturas_exportar PRIVATE app runner_nucleo)
velmora_opciones(velmora_capturas_exportar)
