velmora_test(pruebas_grafica_parametro
  CortesGraficaTest.cpp
  GraficaParametroTest.cpp
  PiezasGraficaTest.cpp)
