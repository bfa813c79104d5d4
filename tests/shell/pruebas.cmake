velmora_test(pruebas_shell
  AtajosBusTest.cpp
  CurvasAsistenteTest.cpp
  TablaPestanasTest.cpp)
