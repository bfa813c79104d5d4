velmora_test(pruebas_enlace_diagrama
  ApoyoEnlace.h
  DialogoValorTest.cpp
  EnlaceDiagramaTest.cpp)
