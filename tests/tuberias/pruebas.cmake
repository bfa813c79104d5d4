velmora_test(pruebas_tuberias
  ApoyoTuberias.h
  PrimitivasRutaTest.cpp
  RodeosTest.cpp)
