velmora_test(pruebas_alarmas
  AlarmasTabTest.cpp
  DetalleAlarmaTest.cpp
  EstilosAlarmasTest.cpp
  HistorialAlarmasTest.cpp
  SelectorRangoTest.cpp)
