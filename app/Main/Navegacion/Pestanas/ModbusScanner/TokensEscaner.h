#pragma once

#include "Kit/Tokens.h"

#include <chrono>

// Las fichas de la pestaña del escáner Modbus: sus paneles, las tarjetas de los esclavos y sus mensajes.
namespace TokensEscaner {
// Los colores de significado fijo del escáner.
inline constexpr QRgb principal = Tokens::rojoMarca;        // acción principal, errores y selección
inline constexpr QRgb exito = Tokens::verdeGuardado;        // éxito, modo en vivo y exportar
inline constexpr QRgb diferencia = Tokens::avisoPendientes; // diferencias, excepciones y órdenes
// Información e importación: el azul más cercano de la paleta base.
inline constexpr QRgb informacion = Tokens::azulGrupo;
inline constexpr QRgb error = Tokens::rojoMarca;

inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb fondoPanel = Tokens::blanco;
inline constexpr QRgb bordePanel = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb fondoCampo = Tokens::fondoCampo;
inline constexpr QRgb bordeCampo = Tokens::bordeControl;
inline constexpr QRgb fondoTituloIcono = Tokens::rojoMarcaSuave;
inline constexpr QRgb titulo = Tokens::textoFuerte;
inline constexpr QRgb texto = Tokens::textoPrincipal;
inline constexpr QRgb textoSecundario = Tokens::textoSecundarioOpaco;
inline constexpr QRgb icono = Tokens::iconoSecundario;
inline constexpr QRgb iconoApagado = Tokens::iconoDeshabilitado;
inline constexpr QRgb fondoApagado = Tokens::fondoDeshabilitado;
inline constexpr QRgb textoApagado = Tokens::textoApagado;
inline constexpr QRgb fondoError = Tokens::fondoError;
inline constexpr QRgb pistaProgreso = Tokens::pista;
inline constexpr QRgb sobreColor = Tokens::blanco;

// Tarjeta de un esclavo: cristal esmerilado sobre la página.
inline constexpr QRgb fondoTarjeta = Tokens::fondoTarjetaFlotante;
inline constexpr QRgb bordeTarjeta = Tokens::bordeCristal;
inline constexpr QRgb sombraTarjeta = Tokens::sombraCorta;
inline constexpr QRgb encimaTarjeta = Tokens::veloEncima;
inline constexpr QRgb ondaTarjeta = Tokens::sombraLateral;
inline constexpr QRgb fondoBadge = Tokens::fondoApagado;
inline constexpr QRgb bordeBadge = Tokens::bordeControl;
inline constexpr QRgb textoBadge = Tokens::textoMedio;
inline constexpr QRgb fondoPildora = Tokens::rojoMarcaSuave;
inline constexpr QRgb iconoVacio = Tokens::grisApagado;

inline constexpr int margen = 16;
inline constexpr int anchoColumna = 380;
inline constexpr int anchoDosColumnas = 900;
inline constexpr int altoResultadosEstrecho = 420;
inline constexpr int margenInferiorEstrecho = 32;
inline constexpr int radioPanel = 16;
inline constexpr int radioCampo = 10;
inline constexpr int radioTarjeta = 14;
inline constexpr int franjaTarjeta = 4;
inline constexpr int altoBarra = 8;
inline constexpr int diametroPunto = 9;

inline constexpr std::chrono::milliseconds fundido{220};
inline constexpr std::chrono::milliseconds fundidoProgreso{200};
inline constexpr std::chrono::milliseconds barraProgreso{200};
inline constexpr std::chrono::milliseconds entradaTarjeta{320};
inline constexpr std::chrono::milliseconds pulso{900};
inline constexpr double opacidadPulsoMinima = 0.35;
inline constexpr double desplazamientoEntrada = 0.12; // de su alto, por debajo de su sitio
} // namespace TokensEscaner
