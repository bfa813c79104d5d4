velmora_test(pruebas_edicion
  ApoyoEdicion.h
  ArrastreTest.cpp
  ComandosArrastreTest.cpp
  ComandosContenedoresTest.cpp
  ComandosPantallasTest.cpp
  ComandosSeleccionTest.cpp
  ComandosTuberiasTest.cpp
  ComandosValoresTest.cpp
  ConsultasEdicionTest.cpp
  ContenedoresTest.cpp
  HistorialTest.cpp
  ImanLienzoTest.cpp
  PantallasTest.cpp
  RejillaEdicionTest.cpp
  SeleccionTest.cpp
  TuberiasTest.cpp
  ValoresPruebaTest.cpp)
# Sus ficheros de comandos traen a su ámbito casos con el nombre de los del fichero de la pieza (CasoCapa,
# CasoUnir...): en un solo lote chocarían. Con los lotes del proyecto, también en CI.
set_target_properties(pruebas_edicion PROPERTIES UNITY_BUILD_BATCH_SIZE 12)
