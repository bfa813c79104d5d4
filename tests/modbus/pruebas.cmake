# El bus Modbus de la pestaña del escáner: la trama sin línea, el cliente contra el bus simulado dentro del
# proceso (en el reloj falso), contra el del devstack sobre pseudoterminales (con libmodbus como
# comprobación), el protocolo de los trabajos, y el escaneo y la autodetección desde el controlador del
# escáner por los dos buses; los trabajos de los registros de un esclavo (barrido, lectura en vivo, escritura)
# por los dos buses y la interpretación de sus valores; las librerías de equipos leídas de libros de Excel que
# escribe libxlsxwriter (y los ZIP hostiles que arma libzip), con su historial y su panel; y la pestaña del
# escáner sobre el bus dentro del proceso.
pkg_check_modules(LIBMODBUS REQUIRED IMPORTED_TARGET libmodbus)
if(NOT TARGET PkgConfig::XLSXWRITER)
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
endif()
velmora_test(pruebas_modbus
  BusEnProceso.cpp
  BusEnProceso.h
  ClienteEnProcesoTest.cpp
  EjecucionTrabajador.h
  EscaneoEnProcesoTest.cpp
  EscaneoPtyTest.cpp
  GraficaEnProcesoTest.cpp
  GestorVentanasTest.cpp
  GraficaVistasTest.cpp
  IndicadorAnclajeTest.cpp
  InterpretacionModbusTest.cpp
  PantallaEscanerTest.cpp
  LibreriaModbusTest.cpp
  LibrosPrueba.cpp
  LibrosPrueba.h
  PanelLibreriasTest.cpp
  RegistrosEnProcesoTest.cpp
  RegistrosPtyTest.cpp
  SimuladorModbusPrueba.cpp
  SimuladorModbusPrueba.h
  SimuladorPtyTest.cpp
  TrabajoBusTest.cpp
  TramaModbusTest.cpp
  VentanaMapeadoTest.cpp
  VistaMapeadoTest.cpp)
target_link_libraries(pruebas_modbus PRIVATE bus_modbus PkgConfig::LIBMODBUS PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
target_compile_definitions(pruebas_modbus PRIVATE VELMORA_PROGRAMA_MODBUS="$<TARGET_FILE:velmora_modbus>")
add_dependencies(pruebas_modbus velmora_modbus)
