# El diagnóstico: las fichas, su edición y su evaluación (sin red); la lectura y la escritura de fichas, la
# biblioteca y la pasada contra el servidor del backend y el simulador del cloud; y el elemento. Crea
# widgets; sus casos corren en un proceso, y cada suite que arranca servidores en uno suyo.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_diagnostico)
list(APPEND VELMORA_PRUEBAS_UN_PROCESO pruebas_diagnostico)
set(VELMORA_PRUEBAS_POR_SUITE_pruebas_diagnostico "FichasBackend.*:EstadoDiagnostico.*:BibliotecaDiagnosticosPrueba.*")
# La pasada deja fallos puestos en el simulador del cloud y respuestas forzadas: cada caso con sus servidores.
set(VELMORA_PRUEBAS_AISLADAS_pruebas_diagnostico "PasadaDiagnostico.*")
velmora_test(pruebas_diagnostico
  ${PROJECT_SOURCE_DIR}/tests/editor/diagnostico/BibliotecaDiagnosticosTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/vivo/diagnostico/DiagnosticoBackendTest.cpp
  EdicionDiagnosticoTest.cpp
  EvaluacionDiagnosticoTest.cpp
  ModeloDiagnosticoTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/vivo/diagnostico/VistaDiagnosticoTest.cpp)
