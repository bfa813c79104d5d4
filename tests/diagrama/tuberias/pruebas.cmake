velmora_test(pruebas_tuberias
  AjustarTuberiasTest.cpp
  AnclajesTest.cpp
  EntradasTuberiasTest.cpp
  ApoyoTuberias.h
  GeometriaTuberiaTest.cpp
  PrimitivasRutaTest.cpp
  RodeosTest.cpp)
