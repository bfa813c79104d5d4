velmora_test(pruebas_diagrama
  ReferenciasTest.cpp
  ElementoBaseTest.cpp
  DocumentoTest.cpp
  TiposElementoTest.cpp
  ServiciosVecinosTest.cpp)
