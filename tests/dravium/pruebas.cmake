velmora_test(pruebas_dravium
  AlarmasControllerTest.cpp
  AlarmasDraviumTest.cpp
  ClienteDraviumTest.cpp
  ControlesDraviumTest.cpp
  GraficasDraviumTest.cpp
  PoliticasDraviumTest.cpp
  ZonaHorariaCloudTest.cpp)
