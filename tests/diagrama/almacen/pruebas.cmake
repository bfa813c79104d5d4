velmora_test(pruebas_almacen
  DiagramaRepositorioTest.cpp
  PlantillasDiagramaTest.cpp
  PublicacionDiagramaTest.cpp
  RepositorioPrueba.h
  TrasplanteDiagramaTest.cpp)

# Base propia con la variante antigua del esquema (sin borradores ni grupos anidados).
velmora_test(pruebas_almacen_antiguo
  EsquemaAntiguoTest.cpp
  RepositorioPrueba.h)
