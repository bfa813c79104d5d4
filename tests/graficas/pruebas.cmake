velmora_test(pruebas_graficas
  CalculosGraficaTest.cpp
  DialogosNotasTest.cpp
  GraficaVivaTest.cpp
  NotasGraficasTest.cpp
  PintorGraficaTest.cpp)
