# Recorridos: la ventana principal como la abre el programa, bajo el Xvfb de las pruebas (plataforma
# xcb) con las animaciones puestas, contra el devstack de las pruebas con los datos de la demostración,
# con el ratón y el teclado sobre lo que se ve. Cada prueba es un proceso; van de una en una porque
# comparten la pantalla y el foco.
add_executable(pruebas_recorridos
  ${CMAKE_CURRENT_LIST_DIR}/Recorrido.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Recorrido.h
  ${CMAKE_CURRENT_LIST_DIR}/VentanaRecorrido.h
  ${CMAKE_CURRENT_LIST_DIR}/RecorridoEditor.h
  ${CMAKE_CURRENT_LIST_DIR}/Fotogramas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fotogramas.h
  ${CMAKE_CURRENT_LIST_DIR}/ApoyoGestor.h
  ${CMAKE_CURRENT_LIST_DIR}/CentroElemento.h
  ${CMAKE_CURRENT_LIST_DIR}/AsistenteInstalacionRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AperturaWebRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AvisosRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AvisosCoberturaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdminArchivosRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArchivosRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AvisoQrRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodigosQrRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TarjetaQrRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CarpetaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperacionesCarpetaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UsuariosRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GruposRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PublicacionVersionesRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UsuarioDetalleRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BibliotecaDiagnosticosRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CalculadoRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaminoPrincipalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorAlarmaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EscrituraDiagramaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConstructorCamposRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConstructorRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlesVisiblesRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportarRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EscanerModbusRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExteriorRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GestorCarruselRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GestorEnlacesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HtmlRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InicioSesionRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InsercionRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KitEditorRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LienzoRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PiezasLienzoRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectorColorRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectorParametroRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorEnlaceRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectorIconosRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicioTecnicoRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormulariosPendientesRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubcarpetaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuInsertarRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Modelo3DHtmlRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PantallasRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiempoRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarraEditorRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaginaEditorRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValorRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HojasLienzoRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImagenRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BotonesRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraficaModbusRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapeadoRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VentanasEscanerRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlarmasRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimacionesRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReasignarRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlantillasRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanificacionRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreferenciasAvisosRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PestanaVelmoraRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropiedadesPantallaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuberiasContenedoresRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VinculosCarruselTarjetaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraficasLeyendaRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VisoresRecorridoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlantillasControlesRecorridoTest.cpp)
target_include_directories(pruebas_recorridos PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../editor/insertar
  ${CMAKE_CURRENT_LIST_DIR}/../diagrama/edicion ${CMAKE_CURRENT_LIST_DIR}/../diagrama/almacen
  ${CMAKE_CURRENT_LIST_DIR}/../modbus)
# El libro de una librería de equipos que se importa en el recorrido del escáner, escrito con libxlsxwriter.
if(NOT TARGET PkgConfig::XLSXWRITER)
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
endif()
if(NOT TARGET PkgConfig::LIBZIP)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
target_link_libraries(pruebas_recorridos PRIVATE app soporte apoyo_modbus apoyo_visores runner_nucleo bus_modbus GTest::gtest Qt6::WebEngineWidgets Qt6::Pdf
  Qt6::Multimedia PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
velmora_opciones(pruebas_recorridos)
# El edificio de prueba del visor 3D, hecho con los paquetes de node que instala scripts/instalar-libs-web.
target_compile_definitions(pruebas_recorridos PRIVATE
  VELMORA_NODE_3D="${PROJECT_SOURCE_DIR}/.devstack/node-3d/node_modules"
  VELMORA_MODELOS_3D="${PROJECT_SOURCE_DIR}/tests/editor/modelo3d/modelos.mjs"
  VELMORA_PROGRAMA_MODBUS="$<TARGET_FILE:velmora_modbus>")
# El bus Modbus simulado del devstack, para el recorrido del escáner.
add_dependencies(pruebas_recorridos velmora_modbus)
if(VELMORA_PCH)
  target_precompile_headers(pruebas_recorridos REUSE_FROM soporte)
endif()
# Abre data/app.so como el programa.
add_dependencies(pruebas_recorridos Velmora)
add_dependencies(pruebas_sanitizadas pruebas_recorridos)
# Por el lanzador de los casos, como los demás (repite una caída dentro de una biblioteca de la plataforma).
set_target_properties(pruebas_recorridos PROPERTIES
  CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/lib/caso-prueba;--grupos;0")
# Los recorridos van uno tras otro (la pantalla es una) y suman la mayor parte del tiempo de las pruebas: con
# un coste alto ctest los empieza primero, y los demás corren en las otras plazas mientras tanto. Sin él, en un
# clon nuevo (sin los costes medidos de otra vez) iban en el orden en que se definen, al final, y en dos núcleos
# la otra plaza se quedaba sin nada que hacer durante casi todos ellos.
gtest_discover_tests(pruebas_recorridos
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS recorridos RESOURCE_LOCK pantalla_recorridos COST 30)
