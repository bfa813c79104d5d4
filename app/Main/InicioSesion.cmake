# Inicio de sesión: pantalla, cuentas guardadas, aviso de guardado, solicitud de registro y
# restablecimiento de contraseña.
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CredentialsStorage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CredentialsStorage.h
  ${CMAKE_CURRENT_LIST_DIR}/CuentaGuardada.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CuentaGuardada.h)
