velmora_test(pruebas_gestor_enlaces
  OrdenTarjetasTest.cpp
  ValorPortadaTest.cpp
  GestorEnlacesControllerTest.cpp
  GestorEnlacesScreenTest.cpp
  RegionGeoTest.cpp
  FiltroEnlacesTest.cpp
  TarjetaEnlaceTest.cpp
  FiltroUbicacionDialogTest.cpp
  FundidoCruzadoTest.cpp
  GruposEnlacesTest.cpp
  AsistenteGrupoTest.cpp
  TarjetaCoberturaTest.cpp
  GuardadoInstalacionesTest.cpp
  EditorEnlaceTest.cpp)
# Con los lotes de CI (un lote por ejecutable), su `imagen` choca con la de GruposEnlacesTest: compila aparte.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/EditorEnlaceTest.cpp PROPERTIES
  SKIP_UNITY_BUILD_INCLUSION ON)
