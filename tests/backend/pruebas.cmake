velmora_test(pruebas_backend
  AlmacenamientoBackendTest.cpp
  ApoyoBackend.h
  AuthBackendTest.cpp
  ConsultaTablaTest.cpp
  FuncionesBackendTest.cpp
  RealtimeBackendTest.cpp
  TablasBackendTest.cpp)
