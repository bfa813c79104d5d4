# El editor de reglas de alarma del producto: su formulario sin widgets (la validación en su orden, la fila
# que se guarda, los campos numéricos y los avisos a otros) como tablas.
velmora_test(pruebas_velmora_technology
  FormularioAlarmaTest.cpp)
