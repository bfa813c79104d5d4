# La batería en sí es conformidad.cjs (Node, con el cliente oficial de paquetes-npm.txt); el ejecutable
# prepara el servidor de las pruebas y la lanza.
velmora_test(pruebas_conformidad
  ConformidadTest.cpp
  conformidad.cjs
  paquetes-npm.txt)
