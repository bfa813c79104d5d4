# Proceso auxiliar de las pruebas de plataforma: escritor de cajas que se mata a media escritura y
# cliente del almacén de credenciales sin servicio de secretos.
add_executable(ayudante_plataforma ${CMAKE_CURRENT_LIST_DIR}/AyudantePlataforma.cpp)
target_link_libraries(ayudante_plataforma PRIVATE app)
target_include_directories(ayudante_plataforma PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../soporte)
velmora_opciones(ayudante_plataforma)

velmora_test(pruebas_plataforma
  AnimacionTest.cpp
  ConLimiteTest.cpp
  EsperaSenalTest.cpp
  NavegadorTest.cpp
  CajasTest.cpp
  CredencialesTest.cpp
  VentanaTest.cpp
  SistemaTest.cpp)
target_compile_definitions(pruebas_plataforma PRIVATE
  VELMORA_AYUDANTE_PLATAFORMA="$<TARGET_FILE:ayudante_plataforma>")
add_dependencies(pruebas_plataforma ayudante_plataforma)
