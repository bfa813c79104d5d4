velmora_test(pruebas_visor
  ApoyoVisor.h
  DiagramaVisorTest.cpp
  DialogoContrasenaTest.cpp
  TextosVisorTest.cpp
  VistasVivasTest.cpp
  ZoomVisorTest.cpp)
