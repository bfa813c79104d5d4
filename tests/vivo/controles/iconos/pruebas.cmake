velmora_test(pruebas_iconos_parametro
  DibujosIconoTest.cpp
  IconoParametroAnimadoTest.cpp
  TipoIconoTest.cpp)
