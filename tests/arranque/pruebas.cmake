velmora_test(pruebas_arranque
  EnlacesAppTest.cpp
  EntornoTest.cpp
  PintoresTest.cpp)
