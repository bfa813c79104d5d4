velmora_test(pruebas_arranque
  EntornoTest.cpp)
