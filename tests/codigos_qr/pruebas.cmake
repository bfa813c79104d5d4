# Los códigos QR: el estilo y su JSON, la matriz (comparada con la del qrencode de línea de órdenes), el SVG y
# el PNG (el SVG pintado otra vez comparado con el PNG; los PNG de cada forma leídos por otro lector, zbar),
# los registros y el repositorio contra el servidor local (sus reglas de fila, el reintento del código, las
# funciones del grupo y de los dependientes), la reducción de las imágenes de las tarjetas, el aviso antes de
# borrar archivos que usan y una hoja de códigos en varios estilos vista a través de `VistaQr`; el árbol de
# grupos, el nivel y el ZIP de un grupo (abierto otra vez con libzip y con `unzip -t`), y la pestaña sin
# pantalla contra el servidor local.
pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET zbar)
velmora_test(pruebas_codigos_qr
  EstiloQrTest.cpp
  DibujoQrTest.cpp
  CodigosQrRepositorioTest.cpp
  ImagenesTarjetaTest.cpp
  AvisoQrTest.cpp
  ArbolGruposQrTest.cpp
  CodigosQrScreenTest.cpp
  RegistrosQrTest.cpp
  DialogoQrTest.cpp
  TarjetaQrTest.cpp)
target_link_libraries(pruebas_codigos_qr PRIVATE PkgConfig::ZBAR Qt6::Svg PkgConfig::LIBZIP ${LIBCSV_BIBLIOTECA})
target_include_directories(pruebas_codigos_qr PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")

# El editor de la tarjeta de presentación: sin pantalla y, bajo Xvfb, con Qt WebEngine de verdad (la vista
# previa); la subida de sus imágenes contra el servidor local.
velmora_test(pruebas_tarjeta_qr
  EditorTarjetaTest.cpp)
target_include_directories(pruebas_tarjeta_qr PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
target_link_libraries(pruebas_tarjeta_qr PRIVATE Qt6::WebEngineWidgets)
if(VELMORA_SANITIZADORES)
  target_sources(pruebas_tarjeta_qr PRIVATE "${PROJECT_SOURCE_DIR}/tests/sanitizadores/DesenrolladoCompleto.cpp")
endif()
