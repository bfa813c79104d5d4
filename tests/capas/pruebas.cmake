# El main de las pruebas y su aviso de caída, sin app (no registra lo que la aplicación registra al arrancar):
# compilados una vez para los dos ejecutables de las capas.
add_library(soporte_sin_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/../soporte/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../soporte/AvisoCaida.cpp)
target_link_libraries(soporte_sin_app PUBLIC Qt6::Widgets GTest::gtest)
velmora_opciones(soporte_sin_app)

# Las capas de abajo solas: este ejecutable enlaza los objetos de plataforma (con sus visores, a los que el kit
# da sus mensajes cortos), dravium, kit y diagrama y nada de app, así que no enlaza si alguna llama a algo de una capa de encima (una dependencia que ninguna
# comprobación de inclusiones ve). Sin `soporte`, que enlaza app.
add_executable(pruebas_capas ${CMAKE_CURRENT_LIST_DIR}/CapasInferioresTest.cpp)
target_link_libraries(pruebas_capas PRIVATE soporte_sin_app plataforma visores dravium kit diagrama GTest::gtest)
velmora_opciones(pruebas_capas)
gtest_discover_tests(pruebas_capas
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Y con el diagrama en vivo encima: este enlaza también los objetos de vivo, así que no enlaza si el diagrama
# en vivo llama al editor o a las funciones. Los visores de documentos de plataforma (la capa del archivo
# abierto de un botón los abre) son objetos aparte, `visores`, que plataforma no lleva.
add_executable(pruebas_capas_vivo ${CMAKE_CURRENT_LIST_DIR}/CapasVivoTest.cpp)
target_link_libraries(pruebas_capas_vivo PRIVATE soporte_sin_app plataforma visores dravium kit diagrama vivo GTest::gtest)
velmora_opciones(pruebas_capas_vivo)
gtest_discover_tests(pruebas_capas_vivo
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
