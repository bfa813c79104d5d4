velmora_test(pruebas_shell
  AtajosBusTest.cpp
  KitAsistenteTest.cpp
  PanelesFlotantesTest.cpp
  CurvasAsistenteTest.cpp
  GridReordenableTest.cpp
  TablaPestanasTest.cpp)
