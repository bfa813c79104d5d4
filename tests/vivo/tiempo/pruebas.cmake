velmora_test(pruebas_tiempo
  ${PROJECT_SOURCE_DIR}/tests/diagrama/tiempo/AvisosTiempoTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/tiempo/PrevisionTiempoTest.cpp
  ServicioTiempoTest.cpp
  TiempoDiagramaTest.cpp
  ImagenesTiempoTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/diagrama/tiempo/VistasTiempoTest.cpp)
