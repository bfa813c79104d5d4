#pragma once

// El documento de unos 5 MB de las pruebas de rendimiento: 20 pantallas de 300 elementos de tipos variados,
// con tuberías enganchadas y contenedores con miembros, escrito en la forma canónica del documento.

#include <string>

namespace DocumentoGrande {

// El elemento i de la pantalla p, en JSON.
std::string elemento(int pantalla, int i);
// El documento entero, con los mismos bytes que escribe el documento.
std::string documentoGrande();
// El mismo, construido una vez.
const std::string& texto();

} // namespace DocumentoGrande
