# Exportar sin widgets: nombres de los ficheros, lo que se elige en el diálogo y sus medidas, las fuentes
# de unas pantallas y el reloj de huecos de un vídeo con su tasa de bits.
velmora_test(pruebas_exportar
  EleccionExportarTest.cpp
  NombresExportarTest.cpp
  RelojGrabacionTest.cpp)
