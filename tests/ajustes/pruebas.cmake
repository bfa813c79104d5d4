velmora_test(pruebas_ajustes
  AjustesTest.cpp)
