velmora_test(pruebas_valores
  FormulaTest.cpp
  FormatoNumeroTest.cpp)
