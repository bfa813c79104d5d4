velmora_test(pruebas_visor
  ApoyoVisor.h
  DiagramaVisorTest.cpp
  DialogoContrasenaTest.cpp
  FotogramasZoomTest.cpp
  TextosVisorTest.cpp
  VistasVivasTest.cpp
  ZoomVisorTest.cpp)

velmora_test(pruebas_enlace_diagrama
  ApoyoEnlace.h
  DialogoValorTest.cpp
  EnlaceDiagramaTest.cpp)

# Archivos de botones (tamaños, clases, recientes, subida y descarga contra el servidor local, la capa y
# sus visores), SVG con partes vinculadas a valores (XML de entrada y salida, descargas de un servidor
# local) y el SVG animado de un icono.
velmora_test(pruebas_archivos
  ArchivosBotonTest.cpp
  CapaArchivoBotonTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/iconos/SvgAnimadoTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/escena/SvgVinculadoTest.cpp)
