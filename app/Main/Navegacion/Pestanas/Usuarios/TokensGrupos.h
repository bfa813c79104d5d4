#pragma once

#include "Kit/Tokens.h"

// Grupos y árboles de subcarpetas: la lista de grupos, su panel (datos, miembros, carpetas raíz con ver y
// editar, formularios) y la cabecera, los nodos, las insignias y los marcadores de los árboles.
namespace TokensGrupos {
inline constexpr QRgb marca = Tokens::rojoMarca;
inline constexpr QRgb marcaSuave = Tokens::rojoMarcaSuave;
inline constexpr QRgb degradadoHasta = Tokens::degradadoRojoHasta;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb fondoArbol = Tokens::fondoCampo;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb bordeNodo = Tokens::bordeTarjetaFria;
inline constexpr QRgb lineaRama = Tokens::bordeTarjetaFria;
inline constexpr QRgb esqueleto = Tokens::fondoFilaEncima;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb subtitulo = Tokens::textoSecundarioOpaco;
inline constexpr QRgb etiqueta = Tokens::textoLeyenda;
inline constexpr QRgb gris = Tokens::textoLeyenda;
inline constexpr QRgb fondoGris = Tokens::fondoApagado;
inline constexpr QRgb bordeCampo = Tokens::bordeControl;
inline constexpr QRgb fondoCampo = Tokens::fondoFila;
inline constexpr QRgb acceso = Tokens::verdePermisoGrupo;
inline constexpr QRgb grupo = Tokens::muestraIconoAzul;
inline constexpr QRgb ver = Tokens::verdeGuardado;
inline constexpr QRgb editar = Tokens::azulPermiso;
inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
inline constexpr QRgb aviso = Tokens::naranjaAviso;
} // namespace TokensGrupos
