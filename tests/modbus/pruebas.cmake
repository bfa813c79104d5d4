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
# El bus dentro del proceso, el simulador del devstack y los libros de Excel, que usan también los recorridos
# del escáner.
velmora_apoyo(apoyo_modbus
  BusEnProceso.cpp
  BusEnProceso.h
  LibrosPrueba.cpp
  LibrosPrueba.h
  SimuladorModbusPrueba.cpp
  SimuladorModbusPrueba.h)
target_link_libraries(apoyo_modbus PUBLIC bus_modbus PRIVATE PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
target_compile_definitions(apoyo_modbus PRIVATE VELMORA_PROGRAMA_MODBUS="$<TARGET_FILE:velmora_modbus>")
add_dependencies(apoyo_modbus velmora_modbus)
velmora_test(pruebas_modbus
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
  PanelLibreriasTest.cpp
  RegistrosEnProcesoTest.cpp
  RegistrosPtyTest.cpp
  SimuladorPtyTest.cpp
  TrabajoBusTest.cpp
  TramaModbusTest.cpp
  VentanaMapeadoTest.cpp
  VistaMapeadoTest.cpp)
target_link_libraries(pruebas_modbus PRIVATE apoyo_modbus bus_modbus PkgConfig::LIBMODBUS PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
target_compile_definitions(pruebas_modbus PRIVATE VELMORA_PROGRAMA_MODBUS="$<TARGET_FILE:velmora_modbus>")
add_dependencies(pruebas_modbus velmora_modbus)
