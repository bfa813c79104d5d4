velmora_test(pruebas_elementos_diagrama
  PanelesVivosTest.cpp
  ReglasElementosTest.cpp)
