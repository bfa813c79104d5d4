velmora_test(pruebas_contenedores
  AnilloTest.cpp
  HojasTest.cpp
  InteraccionTest.cpp)
