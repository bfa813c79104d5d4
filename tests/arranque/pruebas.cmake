velmora_test(pruebas_arranque
  EnlacesAppTest.cpp
  EntornoTest.cpp
  OfflineScreenTest.cpp
  OrvaneAppTest.cpp
  RegistroAccesosTest.cpp
  SplashTest.cpp
  UpdateManagerTest.cpp)
# La pantalla sin conexión abre sus HTML en la vista web endurecida: la prueba mira su perfil.
target_link_libraries(pruebas_arranque PRIVATE Qt6::WebEngineWidgets)
set_source_files_properties(OfflineScreenTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
