velmora_test(pruebas_almacen
  DiagramaRepositorioTest.cpp
  TrasplanteDiagramaTest.cpp)
