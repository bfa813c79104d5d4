/*
 * Gives the colours of the users tab names by role, each one an alias of a shared palette entry in
 * Tokens, with no colour value written here. Everything is constexpr, so there is no
 * initialisation order to respect, and a change in the palette reaches these names when the code
 * is rebuilt. Several roles share one entry, so a palette change moves them together, while
 * pointing one alias at another entry changes that role alone.
 */
#pragma once

#include "Kit/Tokens.h"

// Pestaña de usuarios: la barra de búsqueda y sus botones, las secciones y filas de la lista, el avatar y
// sus insignias, el formulario de alta y la pantalla de solicitudes; los mensajes (error rojo 700, éxito
// verde 700, aviso naranja).
namespace TokensUsuarios {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb acentoSuave = Tokens::rojoMarcaSuave;
inline constexpr QRgb acentoOscuro = Tokens::rojoOscuro;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb fondoBarra = Tokens::blanco;
inline constexpr QRgb fondoCampo = Tokens::fondoCampo;
// Same palette entry as the field background; the two stay equal until one of the aliases is
// pointed elsewhere.
inline constexpr QRgb fondoBoton = Tokens::fondoCampo;
inline constexpr QRgb fondoBotonEncima = Tokens::filaResaltada;
inline constexpr QRgb bordeBoton = Tokens::bordeControl;
inline constexpr QRgb iconoBoton = Tokens::tintaOscura;
inline constexpr QRgb textoPista = Tokens::textoLeyenda;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
// A QRgb carries its alpha in the top byte: QColor::fromRgba keeps it, while the plain
// QColor(QRgb) constructor makes the colour opaque.
inline constexpr QRgb sombraTarjeta = Tokens::sombraCorta;
inline constexpr QRgb lineaFila = Tokens::lineaSuave;
inline constexpr QRgb filaEncima = Tokens::fondoFilaEncima;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb subtitulo = Tokens::textoSecundarioOpaco;
inline constexpr QRgb avatarNeutro = Tokens::fondoEncimaClaro;
inline constexpr QRgb bordeAvatarNeutro = Tokens::bordeControl;
inline constexpr QRgb inicialNeutra = Tokens::textoTenue;
inline constexpr QRgb insigniaBorde = Tokens::blanco;
inline constexpr QRgb textoInsignia = Tokens::blanco;
inline constexpr QRgb bordeAdminBadge = Tokens::rojoAccionAviso;
inline constexpr QRgb personificar = Tokens::azulGrupo;
inline constexpr QRgb vacio = Tokens::iconoVacio;
inline constexpr QRgb textoVacio = Tokens::textoSecundarioOpaco;
inline constexpr QRgb aprobar = Tokens::verdeGuardado;
inline constexpr QRgb fondoAprobar = Tokens::fondoExito;
// Shares its entry with acento, so a new brand red also recolours the reject action.
inline constexpr QRgb rechazar = Tokens::rojoMarca;
inline constexpr QRgb fondoRechazar = Tokens::fondoError;
inline constexpr QRgb bordeCampo = Tokens::lineaConector;
inline constexpr QRgb veloFoto = Tokens::sombraFuerte;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
inline constexpr QRgb aviso = Tokens::naranjaAviso;
} // namespace TokensUsuarios
