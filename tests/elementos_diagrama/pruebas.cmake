velmora_test(pruebas_elementos_diagrama
  PanelesEnlaceTest.cpp
  PanelesVivosTest.cpp
  ReglasElementosTest.cpp)
