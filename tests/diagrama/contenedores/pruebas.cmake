velmora_test(pruebas_contenedores
  AnilloTest.cpp
  CandadoTest.cpp
  HojasTest.cpp
  InteraccionTest.cpp)
