velmora_test(pruebas_inicio
  AlarmasSilenciadasTest.cpp
  CargaEscalonadaTest.cpp
  MapaCuentasTest.cpp
  MapaInicioTest.cpp)
