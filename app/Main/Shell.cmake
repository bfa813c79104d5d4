# Componentes compartidos del shell (pantalla principal y piezas que usan las pestañas).
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimacionKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimacionKit.h
  ${CMAKE_CURRENT_LIST_DIR}/AtajosBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AtajosBus.h
  ${CMAKE_CURRENT_LIST_DIR}/CurvaEntrada.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvaEntrada.h
  ${CMAKE_CURRENT_LIST_DIR}/CurvaSalida.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvaSalida.h
  ${CMAKE_CURRENT_LIST_DIR}/EstiloShell.h
  ${CMAKE_CURRENT_LIST_DIR}/IconoMaterial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconoMaterial.h
  ${CMAKE_CURRENT_LIST_DIR}/SuscripcionAtajos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SuscripcionAtajos.h)
