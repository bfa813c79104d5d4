#pragma once

#include "Kit/Tokens.h"

// Ficha de un usuario: la banda roja de la tarjeta, el avatar, los chips de versión, los campos, los chips
// de rol, las tarjetas de secciones con sus interruptores, las cajas de carga, las casillas de derechos y
// el registro de accesos.
namespace TokensUsuarioDetalle {
inline constexpr QRgb rojo = Tokens::rojoMarca;
inline constexpr QRgb rojoSuave = Tokens::rojoMarcaSuave;
inline constexpr QRgb rojoOscuro = Tokens::rojoOscuro;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb sombraTarjeta = Tokens::sombraCorta;
inline constexpr QRgb divisor = Tokens::lineaSuave;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb subtitulo = Tokens::textoSecundarioOpaco;
inline constexpr QRgb etiqueta = Tokens::textoLeyenda;
inline constexpr QRgb fondoCampo = Tokens::fondoFila;
inline constexpr QRgb bordeCampo = Tokens::bordeControl;
inline constexpr QRgb fondoVersion = Tokens::fondoApagado;
inline constexpr QRgb textoVersion = Tokens::iconoSecundario;
inline constexpr QRgb fondoSinInstalar = Tokens::ambarSuave;
inline constexpr QRgb textoSinInstalar = Tokens::naranjaProfundo;
inline constexpr QRgb esqueleto = Tokens::bordeControl;
inline constexpr QRgb grisApagado = Tokens::textoLeyenda;
inline constexpr QRgb fondoApagado = Tokens::fondoApagado;
inline constexpr QRgb bordeApagado = Tokens::bordeControl;
inline constexpr QRgb verdeConexion = Tokens::verdeGuardado;
inline constexpr QRgb fondoConexion = Tokens::fondoActual;
inline constexpr QRgb ver = Tokens::verdeGuardado;
inline constexpr QRgb editar = Tokens::azulPermiso;
inline constexpr QRgb permisoPersonal = Tokens::azulPermiso;
inline constexpr QRgb permisoGrupo = Tokens::verdePermisoGrupo;
inline constexpr QRgb velo = Tokens::sombraFuerte;
inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
inline constexpr QRgb aviso = Tokens::naranjaAviso;
inline constexpr QRgb barraCarpetas = Tokens::ambar;
inline constexpr QRgb veloGuardando = Tokens::bordeCristal;
inline constexpr QRgb enLinea = Tokens::verdeGuardado;
inline constexpr QRgb iconoAcceso = Tokens::textoMedio;
inline constexpr QRgb fondoResumenAccesos = Tokens::fondoCampo;
} // namespace TokensUsuarioDetalle
