# La pestaña de planificación: la búsqueda con sus marcas y los filtros como tablas sobre el reloj falso, la
# carga contra el servidor de pruebas del backend (lo que deja ver a cada cuenta, una fila ilegible saltada) y
# la pestaña dibujada en offscreen con sus tarjetas, su campana, sus atajos y el calendario.
list(APPEND VELMORA_PRUEBAS_WIDGETS pruebas_planificacion)
velmora_test(pruebas_planificacion
  FiltrosPlanificacionTest.cpp
  PlanificacionScreenTest.cpp)
