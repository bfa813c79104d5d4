velmora_test(pruebas_visor
  ApoyoVisor.h
  DiagramaVisorTest.cpp
  DialogoContrasenaTest.cpp
  FotogramasZoomTest.cpp
  TextosVisorTest.cpp
  VistasVivasTest.cpp
  ZoomVisorTest.cpp)
