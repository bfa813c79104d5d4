velmora_test(pruebas_vencimiento
  ModeloVencimientoTest.cpp
  VencimientoDiagramaTest.cpp)
