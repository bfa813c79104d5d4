velmora_test(pruebas_valores
  FormulaTest.cpp
  DiagramaPrecargaTest.cpp
  FormatoNumeroTest.cpp
  PrecargaDiagramaTest.cpp
  ReferenciasDiagramaTest.cpp
  ResolutorValoresTest.cpp)
