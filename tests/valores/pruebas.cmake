velmora_test(pruebas_valores
  FormulaTest.cpp
  FormatoNumeroTest.cpp
  PrecargaDiagramaTest.cpp
  ReferenciasDiagramaTest.cpp
  ResolutorValoresTest.cpp)
