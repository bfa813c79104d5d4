velmora_test(pruebas_shell
  AtajosBusTest.cpp
  KitAsistenteTest.cpp
  PanelesFlotantesTest.cpp
  PestanasTest.cpp
  CurvasAsistenteTest.cpp
  GridReordenableTest.cpp
  TablaPestanasTest.cpp)
