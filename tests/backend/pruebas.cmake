velmora_test(pruebas_backend
  ApoyoBackend.h
  AuthBackendTest.cpp
  ConsultaTablaTest.cpp
  FuncionesBackendTest.cpp
  TablasBackendTest.cpp)
