velmora_test(pruebas_tiempo
  AvisosTiempoTest.cpp
  PrevisionTiempoTest.cpp
  ServicioTiempoTest.cpp
  TiempoDiagramaTest.cpp
  ImagenesTiempoTest.cpp
  VistasTiempoTest.cpp)
