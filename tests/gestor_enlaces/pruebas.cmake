velmora_test(pruebas_gestor_enlaces
  OrdenTarjetasTest.cpp
  ValorPortadaTest.cpp
  GestorEnlacesEstadoTest.cpp
  GestorEnlacesScreenTest.cpp
  GruposEnlacesTest.cpp
  AsistenteGrupoTest.cpp)
