velmora_test(pruebas_valores
  AlarmasActivasDiagramaTest.cpp
  FormulaTest.cpp
  DiagramaPrecargaTest.cpp
  FormatoNumeroTest.cpp
  PrecargaDiagramaTest.cpp
  ReferenciasDiagramaTest.cpp
  ResolutorValoresTest.cpp)
