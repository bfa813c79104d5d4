# La pestaña de usuarios: las reglas puras (reparto, empresas, insignia, direcciones, nombre de la foto), la
# administración de cuentas y solicitudes contra el servidor local con un administrador y un técnico, y la
# pestaña, su formulario de alta y la pantalla de solicitudes sin pantalla; la ficha de un usuario (empresa,
# token, foto, correo, derechos de navegación) contra el servidor y sin pantalla; los derechos de carpetas y
# formularios, los grupos y el registro de accesos de la ficha, contra el servidor, en tablas sin servidor
# con el reloj simulado y sin pantalla.
velmora_test(pruebas_usuarios
  ArbolSubcarpetasTest.cpp
  DerechosUsuarioBackendTest.cpp
  DerechosUsuarioScreenTest.cpp
  GestorCarruselBackendTest.cpp
  GestorCarruselScreenTest.cpp
  GruposBackendTest.cpp
  GruposScreenTest.cpp
  RegistroAccesosTest.cpp
  ReglasUsuariosTest.cpp
  UsuarioDetalleBackendTest.cpp
  UsuarioDetalleScreenTest.cpp
  UsuariosBackendTest.cpp
  UsuariosScreenTest.cpp
  VisibilidadDatosConfigTest.cpp
  actualizaciones/GestionActualizacionesScreenTest.cpp
  actualizaciones/PublicacionBackendTest.cpp
  actualizaciones/ReglasActualizacionesTest.cpp)
target_include_directories(pruebas_usuarios PRIVATE "${PROJECT_SOURCE_DIR}/tests/backend")
