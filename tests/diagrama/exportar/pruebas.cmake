# El núcleo de exportar: nombres de los ficheros, lo que se elige en el diálogo y sus medidas, las fuentes
# de unas pantallas, el reloj de huecos de un vídeo con su tasa de bits, el PNG en franjas y la captura
# de un lienzo a la escala de la exportación y el SVG de una pantalla con sus descargas.
velmora_test(pruebas_exportar
  CapturaLienzoTest.cpp
  CodificadorPngTest.cpp
  EleccionExportarTest.cpp
  GeneradorSvgTest.cpp
  NombresExportarTest.cpp
  RelojGrabacionTest.cpp)
