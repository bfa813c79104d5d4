# El diagnóstico: las fichas, su edición y su evaluación (sin red); la lectura y la escritura de fichas, la
# biblioteca y la pasada contra el servidor del backend y el simulador del cloud; y el elemento. Crea
# widgets; sus casos corren en un proceso salvo las suites que arrancan servidores.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_diagnostico)
list(APPEND VELMORA_PRUEBAS_UN_PROCESO pruebas_diagnostico)
set(VELMORA_PRUEBAS_AISLADAS_pruebas_diagnostico "FichasBackend.*:PasadaDiagnostico.*:EstadoDiagnostico.*:BibliotecaDiagnosticosPrueba.*")
velmora_test(pruebas_diagnostico
  BibliotecaDiagnosticosTest.cpp
  DiagnosticoBackendTest.cpp
  EdicionDiagnosticoTest.cpp
  EvaluacionDiagnosticoTest.cpp
  ModeloDiagnosticoTest.cpp
  VistaDiagnosticoTest.cpp)
