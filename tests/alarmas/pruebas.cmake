velmora_test(pruebas_alarmas
  AlarmasTabTest.cpp
  CapturasPestanasTest.cpp
  DetalleAlarmaTest.cpp
  EstilosAlarmasTest.cpp
  HistorialAlarmasTest.cpp
  SelectorRangoTest.cpp)
