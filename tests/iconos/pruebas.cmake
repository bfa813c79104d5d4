velmora_test(pruebas_iconos
  ApoyoIconos.h
  CatalogoIconosTest.cpp
  DefinicionIconoTest.cpp
  FormaTest.cpp
  JsonIconoTest.cpp
  RegistroIconosTest.cpp
  SincronizacionIconosTest.cpp)
