# La pestaña de usuarios: las reglas puras (reparto, empresas, insignia, direcciones, nombre de la foto), la
# administración de cuentas y solicitudes contra el servidor local con un administrador y un técnico, y la
# pestaña, su formulario de alta y la pantalla de solicitudes sin pantalla.
velmora_test(pruebas_usuarios
  ReglasUsuariosTest.cpp
  UsuariosBackendTest.cpp
  UsuariosScreenTest.cpp)
target_include_directories(pruebas_usuarios PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
