# El diagnóstico: las fichas y su evaluación (sin red), la lectura de fichas y la pasada contra el servidor
# del backend y el simulador del cloud, y el elemento. Crea widgets; sus casos corren en un proceso salvo las
# suites que arrancan servidores.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_diagnostico)
list(APPEND VELMORA_PRUEBAS_UN_PROCESO pruebas_diagnostico)
set(VELMORA_PRUEBAS_AISLADAS_pruebas_diagnostico "FichasBackend.*:PasadaDiagnostico.*:EstadoDiagnostico.*")
velmora_test(pruebas_diagnostico
  DiagnosticoBackendTest.cpp
  EvaluacionDiagnosticoTest.cpp
  ModeloDiagnosticoTest.cpp
  VistaDiagnosticoTest.cpp)
