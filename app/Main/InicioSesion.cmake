# Inicio de sesión: pantalla, cuentas guardadas, aviso de guardado, solicitud de registro y
# restablecimiento de contraseña.
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AvatarCuenta.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AvatarCuenta.h
  ${CMAKE_CURRENT_LIST_DIR}/BotonCarga.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BotonCarga.h
  ${CMAKE_CURRENT_LIST_DIR}/CajaTranslucida.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CajaTranslucida.h
  ${CMAKE_CURRENT_LIST_DIR}/CampoLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CampoLogin.h
  ${CMAKE_CURRENT_LIST_DIR}/CarruselService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CarruselService.h
  ${CMAKE_CURRENT_LIST_DIR}/CredentialsStorage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CredentialsStorage.h
  ${CMAKE_CURRENT_LIST_DIR}/CuentaGuardada.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CuentaGuardada.h
  ${CMAKE_CURRENT_LIST_DIR}/CuentaGuardadaTile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CuentaGuardadaTile.h
  ${CMAKE_CURRENT_LIST_DIR}/CuentasGuardadasDropdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CuentasGuardadasDropdown.h
  ${CMAKE_CURRENT_LIST_DIR}/CuentasGuardadasOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CuentasGuardadasOverlay.h
  ${CMAKE_CURRENT_LIST_DIR}/EfectoTransformado.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EfectoTransformado.h
  ${CMAKE_CURRENT_LIST_DIR}/EnlaceLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnlaceLogin.h
  ${CMAKE_CURRENT_LIST_DIR}/EstiloLogin.h
  ${CMAKE_CURRENT_LIST_DIR}/GlifoLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlifoLogin.h
  ${CMAKE_CURRENT_LIST_DIR}/IconosLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconosLogin.h
  ${CMAKE_CURRENT_LIST_DIR}/LogoCarousel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogoCarousel.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveCredentialsCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveCredentialsCard.h
  ${CMAKE_CURRENT_LIST_DIR}/SeccionCreciente.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeccionCreciente.h)
