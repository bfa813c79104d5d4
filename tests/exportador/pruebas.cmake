# El exportador de un visor en la plataforma offscreen: imágenes de una y de varias pantallas, los
# diálogos de destino, el aviso de progreso y sus cierres, y los fallos.
velmora_test(pruebas_exportador
  ApoyoExportador.h
  AvisoExportarTest.cpp
  ImagenesExportadorTest.cpp)
