velmora_test(pruebas_geometria
  GeometriaHuecosTest.cpp)
