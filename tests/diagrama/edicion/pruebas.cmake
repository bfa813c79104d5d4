velmora_test(pruebas_edicion
  ApoyoEdicion.h
  HistorialTest.cpp
  PantallasTest.cpp
  SeleccionTest.cpp
  ValoresPruebaTest.cpp)
