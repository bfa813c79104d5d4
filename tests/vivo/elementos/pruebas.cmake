velmora_test(pruebas_elementos_diagrama
  AnimacionesPanelesTest.cpp
  PanelesEnlaceTest.cpp
  PanelesVivosTest.cpp
  ReglasElementosTest.cpp)
