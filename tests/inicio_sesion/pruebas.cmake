# Proceso auxiliar: guardar con el llavero bloqueado, con su propio bus de sesión.
find_package(Qt6 REQUIRED COMPONENTS DBus)
add_executable(ayudante_login
  ${CMAKE_CURRENT_LIST_DIR}/AyudanteLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../soporte/RelojFalso.cpp)
target_link_libraries(ayudante_login PRIVATE app Qt6::DBus Qt6::Test)
target_include_directories(ayudante_login PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../soporte)
velmora_opciones(ayudante_login)

velmora_test(pruebas_inicio_sesion
  AvisoGuardarTest.cpp
  CajasCuentaTest.cpp
  CarruselTest.cpp
  CredentialsStorageTest.cpp
  FlujosInicioSesionTest.cpp
  LoginScreenTest.cpp
  RechazoLlaveroTest.cpp
  SelectorCuentasTest.cpp)
target_compile_definitions(pruebas_inicio_sesion PRIVATE VELMORA_AYUDANTE_LOGIN="$<TARGET_FILE:ayudante_login>")
add_dependencies(pruebas_inicio_sesion ayudante_login)
