# Archivos de botones (tamaños, clases, recientes, subida y descarga contra el servidor local, la capa y
# sus visores), SVG con partes vinculadas a valores (XML de entrada y salida, descargas de un servidor
# local) y el SVG animado de un icono.
velmora_test(pruebas_archivos
  ArchivosBotonTest.cpp
  CapaArchivoBotonTest.cpp
  SvgAnimadoTest.cpp
  SvgVinculadoTest.cpp)
