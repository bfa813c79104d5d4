velmora_test(pruebas_graficas
  CalculosGraficaTest.cpp
  GraficaVivaTest.cpp
  NotasGraficasTest.cpp
  PintorGraficaTest.cpp)
