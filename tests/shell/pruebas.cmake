velmora_test(pruebas_shell
  AnclajeGraficasTest.cpp
  AtajosBusTest.cpp
  BrandAppBarTest.cpp
  CapturaAppTest.cpp
  CurvasAsistenteTest.cpp
  DerechosControllerTest.cpp
  GridReordenableTest.cpp
  KitAsistenteTest.cpp
  MenuLateralTest.cpp
  PanelesFlotantesTest.cpp
  PestanasTest.cpp
  PintoresTest.cpp
  PrincipalScreenTest.cpp
  PulsatingLogoTest.cpp
  SnackBarUtilsTest.cpp
  TablaPestanasTest.cpp)
set_source_files_properties(CapturaAppTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
