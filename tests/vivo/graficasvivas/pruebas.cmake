velmora_test(pruebas_graficas
  ${PROJECT_SOURCE_DIR}/tests/diagrama/graficas/CalculosGraficaTest.cpp
  DialogosNotasTest.cpp
  GraficaVivaTest.cpp
  NotasGraficasTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/graficas/PintorGraficaTest.cpp)
