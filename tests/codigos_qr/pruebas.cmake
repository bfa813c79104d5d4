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
  DialogoQrTest.cpp)
target_link_libraries(pruebas_codigos_qr PRIVATE PkgConfig::ZBAR Qt6::Svg PkgConfig::LIBZIP ${LIBCSV_BIBLIOTECA})
target_include_directories(pruebas_codigos_qr PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
