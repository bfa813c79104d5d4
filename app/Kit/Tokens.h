#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <chrono>

// Fichas de estilo base: la paleta por significado, el texto, los anchos y las ayudas de alfa y mezcla. Los
// widgets usan estos nombres, nunca literales; los colores que lleva un documento de diagrama son datos y no
// están aquí. Un color es un QRgb con su alfa (0xAARRGGBB).
namespace Tokens {

// ─── Paleta ────────────────────────────────────────────────────────────────────────────────────

// Marca.
inline constexpr QRgb rojoMarca = 0xFFBE2918;
inline constexpr QRgb rojoMarcaClaro = 0xFFD3382B; // franja bajo la barra de marca
inline constexpr QRgb rojoMarcaSuave = 0xFFF9EAE8; // disco de acento sobre blanco

// Acentos.
inline constexpr QRgb rojoAviso = 0xFFD94C3B; // pendientes y errores de un asistente
inline constexpr QRgb verdeExito = 0xFF63A830;
inline constexpr QRgb naranjaProfundo = 0xFFE65100; // personificación
inline constexpr QRgb ambar = 0xFFFFB300;
inline constexpr QRgb ambarSuave = 0xFFFFF3E0;

// Básicos.
inline constexpr QRgb blanco = 0xFFFFFFFF;
inline constexpr QRgb negro = 0xFF000000;
inline constexpr QRgb transparente = 0x00000000;

// Texto sobre superficies claras.
inline constexpr QRgb textoFuerte = 0xFF1A1A1A;
inline constexpr QRgb textoPrincipal = 0xDE000000;  // negro al 87 %
inline constexpr QRgb textoCuerpo = 0xA6000000;     // negro al 65 %
inline constexpr QRgb textoSecundario = 0x73000000; // negro al 45 %
inline constexpr QRgb textoEncabezado = 0xFF444444;
inline constexpr QRgb textoMedio = 0xFF555555;
inline constexpr QRgb textoTenue = 0xFF888888;
inline constexpr QRgb textoApagado = 0xFF999999;
inline constexpr QRgb textoLeyenda = 0xFF9E9E9E;
inline constexpr QRgb textoVacio = 0xFFAAAAAA; // un dato sin valor

// Iconos y entradas de menú sobre blanco.
inline constexpr QRgb iconoAccion = 0xFF666666;
inline constexpr QRgb textoMenu = 0xFF333333;
inline constexpr QRgb iconoDeshabilitado = 0xFFBBBBBB;

// Superficies.
inline constexpr QRgb fondoPagina = 0xFFF1F1F1;
inline constexpr QRgb superficieSuave = 0xFFFAFAFA;
inline constexpr QRgb fondoExito = 0xFFEAF3DE;
inline constexpr QRgb fondoError = 0xFFFCEBEB;

// Bordes.
inline constexpr QRgb bordeTarjeta = 0x0F000000; // negro al 6 %, tarjetas blancas y separadores
inline constexpr QRgb bordeCristal = 0xC8FFFFFF; // filo claro de un panel translúcido

// Sombras y velos.
inline constexpr QRgb veloEncima = 0x0A000000; // fila bajo el puntero
inline constexpr QRgb barrera = 0x52000000;    // negro al 32 % bajo un panel modal
inline constexpr QRgb sombraFlotante = 0x38000000;
inline constexpr QRgb sombraMenu = 0x28000000;
inline constexpr QRgb sombraLateral = 0x1A000000; // borde izquierdo del área de páginas
inline constexpr QRgb sombraBordeFuerte = 0x17000000;
inline constexpr QRgb sombraBordeSuave = 0x06000000;

// Compartidos por varias pantallas: las fichas de cada pantalla los nombran en lugar de repetir el valor.
inline constexpr QRgb rojoMarcaFondo = 0xFFCA2D1B;       // fondo rojo de una tarjeta o miniatura de enlace
inline constexpr QRgb verdeCorrecto = 0xFF3A9A5C;        // resuelto, confirmado, escrito; severidad baja
inline constexpr QRgb textoCasiNegro = 0xFF1A1A18;       // títulos y valores destacados de detalle y gestor
inline constexpr QRgb textoGrisCalido = 0xFF6B6A64;      // descripciones; también equipos sin conexión
inline constexpr QRgb textoSecundarioOpaco = 0xFF757575; // gris 600: etiquetas, avisos y mensajes de vacío
inline constexpr QRgb tintaOscura = 0xFF424242;          // gris 800: títulos de aviso, iconos de botón
inline constexpr QRgb tintaGris = 0xFF777777;            // texto de celdas e iconos de cerrar
inline constexpr QRgb rellenoSuave = 0xFFF0F0F0;         // chips y botones secundarios sobre blanco
inline constexpr QRgb rellenoCalido = 0xFFF2F2F0;        // disco de un icono, chip de pendiente
inline constexpr QRgb pista = 0xFFEDEDED;                // pista de una barra de progreso
inline constexpr QRgb fondoGestor = 0xFFF1F2F5;          // fondo del gestor de enlaces y de un diagrama
inline constexpr QRgb sombraCorta = 0x0F000000;          // negro al 6 %, sombra cercana de una tarjeta
inline constexpr QRgb sombraMedia = 0x1F000000;          // negro al 12 %
inline constexpr QRgb sombraElevada = 0x2E000000;        // negro al 18 %, tarjeta o botón que flota
inline constexpr QRgb sombraFuerte = 0x40000000;         // negro al 25 %, bajo un globo o una tarjeta
inline constexpr QRgb veloPie = 0xCC000000;              // negro al 80 %, degradado al pie de una imagen
inline constexpr QRgb bordeClaro = 0xFFECECEC;           // tarjetas y menús sobre blanco
inline constexpr QRgb bordeBoton = 0x1A000000;           // negro al 10 %, botón secundario o flotante
inline constexpr QRgb fondoEncima = 0xFFF4F4F4;          // fila o celda opaca bajo el puntero
inline constexpr QRgb textoInactivo = 0xFF8A8A8A;        // pestaña inactiva, texto de espera

// Grises por su nivel: neutros (gris y el nivel de sus canales), fríos (tiran a azul) y cálidos (tiran a
// amarillo), con sus tres canales.
inline constexpr QRgb gris1F = 0xFF1F1F1F;
inline constexpr QRgb gris20 = 0xFF202020;
inline constexpr QRgb gris21 = 0xFF212121;
inline constexpr QRgb gris22 = 0xFF222222;
inline constexpr QRgb gris26 = 0xFF262626;
inline constexpr QRgb gris2A = 0xFF2A2A2A;
inline constexpr QRgb gris2B = 0xFF2B2B2B;
inline constexpr QRgb gris30 = 0xFF303030;
inline constexpr QRgb gris50 = 0xFF505050;
inline constexpr QRgb gris60 = 0xFF606060;
inline constexpr QRgb gris61 = 0xFF616161;
inline constexpr QRgb gris6A = 0xFF6A6A6A;
inline constexpr QRgb gris7A = 0xFF7A7A7A;
inline constexpr QRgb gris9A = 0xFF9A9A9A;
inline constexpr QRgb grisB0 = 0xFFB0B0B0;
inline constexpr QRgb grisBD = 0xFFBDBDBD;
inline constexpr QRgb grisC8 = 0xFFC8C8C8;
inline constexpr QRgb grisCC = 0xFFCCCCCC;
inline constexpr QRgb grisCF = 0xFFCFCFCF;
inline constexpr QRgb grisCalido444440 = 0xFF444440;
inline constexpr QRgb grisCalido6B6B66 = 0xFF6B6B66;
inline constexpr QRgb grisCalido6F6B67 = 0xFF6F6B67;
inline constexpr QRgb grisCalido8A8A84 = 0xFF8A8A84;
inline constexpr QRgb grisCalido9A9590 = 0xFF9A9590;
inline constexpr QRgb grisCalido9A9A96 = 0xFF9A9A96;
inline constexpr QRgb grisCalidoA9A49F = 0xFFA9A49F;
inline constexpr QRgb grisCalidoC2BDB8 = 0xFFC2BDB8;
inline constexpr QRgb grisCalidoC7C5C1 = 0xFFC7C5C1;
inline constexpr QRgb grisCalidoD6D5D0 = 0xFFD6D5D0;
inline constexpr QRgb grisCalidoDCDBD7 = 0xFFDCDBD7;
inline constexpr QRgb grisCalidoE2E1DC = 0xFFE2E1DC;
inline constexpr QRgb grisCalidoEDEBEB = 0xFFEDEBEB;
inline constexpr QRgb grisCalidoEDECEA = 0xFFEDECEA;
inline constexpr QRgb grisCalidoEEEDEA = 0xFFEEEDEA;
inline constexpr QRgb grisCalidoF1F1EF = 0xFFF1F1EF;
inline constexpr QRgb grisCalidoF3F2EF = 0xFFF3F2EF;
inline constexpr QRgb grisCalidoF6F5F2 = 0xFFF6F5F2;
inline constexpr QRgb grisCalidoF7F5F4 = 0xFFF7F5F4;
inline constexpr QRgb grisCalidoF9F9F7 = 0xFFF9F9F7;
inline constexpr QRgb grisCalidoFBEFEE = 0xFFFBEFEE;
inline constexpr QRgb grisCalidoFBFBFA = 0xFFFBFBFA;
inline constexpr QRgb grisD0 = 0xFFD0D0D0;
inline constexpr QRgb grisDA = 0xFFDADADA;
inline constexpr QRgb grisDD = 0xFFDDDDDD;
inline constexpr QRgb grisE0 = 0xFFE0E0E0;
inline constexpr QRgb grisE3 = 0xFFE3E3E3;
inline constexpr QRgb grisE5 = 0xFFE5E5E5;
inline constexpr QRgb grisE6 = 0xFFE6E6E6;
inline constexpr QRgb grisEE = 0xFFEEEEEE;
inline constexpr QRgb grisEF = 0xFFEFEFEF;
inline constexpr QRgb grisF2 = 0xFFF2F2F2;
inline constexpr QRgb grisF3 = 0xFFF3F3F3;
inline constexpr QRgb grisF5 = 0xFFF5F5F5;
inline constexpr QRgb grisF6 = 0xFFF6F6F6;
inline constexpr QRgb grisF7 = 0xFFF7F7F7;
inline constexpr QRgb grisF9 = 0xFFF9F9F9;
inline constexpr QRgb grisFB = 0xFFFBFBFB;
inline constexpr QRgb grisFrio16171A = 0xFF16171A;
inline constexpr QRgb grisFrio1D1D1F = 0xFF1D1D1F;
inline constexpr QRgb grisFrio3A3F4A = 0xFF3A3F4A;
inline constexpr QRgb grisFrio6B6F7A = 0xFF6B6F7A;
inline constexpr QRgb grisFrio8A8F98 = 0xFF8A8F98;
inline constexpr QRgb grisFrio9AA0A8 = 0xFF9AA0A8;
inline constexpr QRgb grisFrio9AA0AA = 0xFF9AA0AA;
inline constexpr QRgb grisFrioB8BBC2 = 0xFFB8BBC2;
inline constexpr QRgb grisFrioB9BDC6 = 0xFFB9BDC6;
inline constexpr QRgb grisFrioC9CED6 = 0xFFC9CED6;
inline constexpr QRgb grisFrioCFD6DF = 0xFFCFD6DF;
inline constexpr QRgb grisFrioD5D5D9 = 0xFFD5D5D9;
inline constexpr QRgb grisFrioD7D9DC = 0xFFD7D9DC;
inline constexpr QRgb grisFrioE2E2E6 = 0xFFE2E2E6;
inline constexpr QRgb grisFrioE2E4E8 = 0xFFE2E4E8;
inline constexpr QRgb grisFrioE3E5EA = 0xFFE3E5EA;
inline constexpr QRgb grisFrioE4E4E8 = 0xFFE4E4E8;
inline constexpr QRgb grisFrioE4E6EB = 0xFFE4E6EB;
inline constexpr QRgb grisFrioE6E6EA = 0xFFE6E6EA;
inline constexpr QRgb grisFrioE6EBF3 = 0xFFE6EBF3;
inline constexpr QRgb grisFrioE7E7EA = 0xFFE7E7EA;
inline constexpr QRgb grisFrioE8E8EC = 0xFFE8E8EC;
inline constexpr QRgb grisFrioE9E9EC = 0xFFE9E9EC;
inline constexpr QRgb grisFrioE9EAEE = 0xFFE9EAEE;
inline constexpr QRgb grisFrioE9ECF0 = 0xFFE9ECF0;
inline constexpr QRgb grisFrioEAEFF3 = 0xFFEAEFF3;
inline constexpr QRgb grisFrioEBEBEF = 0xFFEBEBEF;
inline constexpr QRgb grisFrioECEEF2 = 0xFFECEEF2;
inline constexpr QRgb grisFrioECEFF3 = 0xFFECEFF3;
inline constexpr QRgb grisFrioEDEDF0 = 0xFFEDEDF0;
inline constexpr QRgb grisFrioEDEEF1 = 0xFFEDEEF1;
inline constexpr QRgb grisFrioEFEFF2 = 0xFFEFEFF2;
inline constexpr QRgb grisFrioF0F0F2 = 0xFFF0F0F2;
inline constexpr QRgb grisFrioF2F3F5 = 0xFFF2F3F5;
inline constexpr QRgb grisFrioF3F0FA = 0xFFF3F0FA;
inline constexpr QRgb grisFrioF3F3F5 = 0xFFF3F3F5;
inline constexpr QRgb grisFrioF3F5F9 = 0xFFF3F5F9;
inline constexpr QRgb grisFrioF4F4F6 = 0xFFF4F4F6;
inline constexpr QRgb grisFrioF4F5F7 = 0xFFF4F5F7;
inline constexpr QRgb grisFrioF5F5F7 = 0xFFF5F5F7;
inline constexpr QRgb grisFrioF6F6F8 = 0xFFF6F6F8;
inline constexpr QRgb grisFrioF6F7F9 = 0xFFF6F7F9;
inline constexpr QRgb grisFrioF7F7F8 = 0xFFF7F7F8;
inline constexpr QRgb grisFrioF7F7F9 = 0xFFF7F7F9;
inline constexpr QRgb grisFrioF8F8FA = 0xFFF8F8FA;
inline constexpr QRgb grisFrioFAFAFB = 0xFFFAFAFB;

// Colores por su tono: con el nivel de la paleta de Material cuando es uno de ella; si no, con sus canales.
inline constexpr QRgb amarillo600 = 0xFFFDD835;
inline constexpr QRgb amarillo800 = 0xFFF9A825;
inline constexpr QRgb ambar50 = 0xFFFFF8E1;
inline constexpr QRgb ambar6B4A00 = 0xFF6B4A00;
inline constexpr QRgb ambar8A6D1F = 0xFF8A6D1F;
inline constexpr QRgb ambar9A6200 = 0xFF9A6200;
inline constexpr QRgb ambarB26A00 = 0xFFB26A00;
inline constexpr QRgb ambarD4A017 = 0xFFD4A017;
inline constexpr QRgb ambarD9A441 = 0xFFD9A441;
inline constexpr QRgb ambarD9B93C = 0xFFD9B93C;
inline constexpr QRgb ambarE08A00 = 0xFFE08A00;
inline constexpr QRgb ambarE09B1B = 0xFFE09B1B;
inline constexpr QRgb ambarF2A100 = 0xFFF2A100;
inline constexpr QRgb ambarF6C344 = 0xFFF6C344;
inline constexpr QRgb ambarFFF8E6 = 0xFFFFF8E6;
inline constexpr QRgb azul1A1A2E = 0xFF1A1A2E;
inline constexpr QRgb azul1E63D6 = 0xFF1E63D6;
inline constexpr QRgb azul2B6CB0 = 0xFF2B6CB0;
inline constexpr QRgb azul2B7DC8 = 0xFF2B7DC8;
inline constexpr QRgb azul2B7FD8 = 0xFF2B7FD8;
inline constexpr QRgb azul4A90D9 = 0xFF4A90D9;
inline constexpr QRgb azul600 = 0xFF1E88E5;
inline constexpr QRgb azul6E86A8 = 0xFF6E86A8;
inline constexpr QRgb azul700 = 0xFF1976D2;
inline constexpr QRgb azul8A94A3 = 0xFF8A94A3;
inline constexpr QRgb azul9AA4AE = 0xFF9AA4AE;
inline constexpr QRgb azulEAF2FB = 0xFFEAF2FB;
inline constexpr QRgb azulGris800 = 0xFF37474F;
inline constexpr QRgb celeste600 = 0xFF039BE5;
inline constexpr QRgb indigo600 = 0xFF3949AB;
inline constexpr QRgb marron400 = 0xFF8D6E63;
inline constexpr QRgb marron600 = 0xFF6D4C41;
inline constexpr QRgb morado600 = 0xFF8E24AA;
inline constexpr QRgb naranja100 = 0xFFFFE0B2;
inline constexpr QRgb naranja200 = 0xFFFFCC80;
inline constexpr QRgb naranja300 = 0xFFFFB74D;
inline constexpr QRgb naranja600 = 0xFFFB8C00;
inline constexpr QRgb naranja700 = 0xFFF57C00;
inline constexpr QRgb naranjaD37955 = 0xFFD37955;
inline constexpr QRgb naranjaE08A2E = 0xFFE08A2E;
inline constexpr QRgb naranjaIntenso400 = 0xFFFF7043;
inline constexpr QRgb naranjaIntenso700 = 0xFFE64A19;
inline constexpr QRgb rojo50 = 0xFFFFEBEE;
inline constexpr QRgb rojo5A0F08 = 0xFF5A0F08;
inline constexpr QRgb rojo600 = 0xFFE53935;
inline constexpr QRgb rojo6E120A = 0xFF6E120A;
inline constexpr QRgb rojo700 = 0xFFD32F2F;
inline constexpr QRgb rojo8B1E12 = 0xFF8B1E12;
inline constexpr QRgb rojo8C1B0F = 0xFF8C1B0F;
inline constexpr QRgb rojo8E1B10 = 0xFF8E1B10;
inline constexpr QRgb rojo8E2424 = 0xFF8E2424;
inline constexpr QRgb rojoA100 = 0xFFFF8A80;
inline constexpr QRgb rojoA52314 = 0xFFA52314;
inline constexpr QRgb rojoE0533F = 0xFFE0533F;
inline constexpr QRgb rojoFF4D4D = 0xFFFF4D4D;
inline constexpr QRgb rosa500 = 0xFFE91E63;
inline constexpr QRgb turquesa29B6A8 = 0xFF29B6A8;
inline constexpr QRgb turquesa3D7A70 = 0xFF3D7A70;
inline constexpr QRgb turquesa57998D = 0xFF57998D;
inline constexpr QRgb turquesa600 = 0xFF00897B;
inline constexpr QRgb verde24611A = 0xFF24611A;
inline constexpr QRgb verde2E9D57 = 0xFF2E9D57;
inline constexpr QRgb verde2E9E5B = 0xFF2E9E5B;
inline constexpr QRgb verde3E8E2A = 0xFF3E8E2A;
inline constexpr QRgb verde50 = 0xFFE8F5E9;
inline constexpr QRgb verde500 = 0xFF4CAF50;
inline constexpr QRgb verde600 = 0xFF43A047;
inline constexpr QRgb verde6DB04F = 0xFF6DB04F;
inline constexpr QRgb verde700 = 0xFF388E3C;
inline constexpr QRgb verde7BD88F = 0xFF7BD88F;
inline constexpr QRgb verde800 = 0xFF2E7D32;
inline constexpr QRgb verde900 = 0xFF1B5E20;
inline constexpr QRgb violeta400 = 0xFF7E57C2;
inline constexpr QRgb violeta7B5CE0 = 0xFF7B5CE0;
inline constexpr QRgb violetaDCD3F0 = 0xFFDCD3F0;

// Translúcidos: un color de arriba con su alfa en tanto por ciento.
inline constexpr QRgb blancoAl12 = 0x1FFFFFFF;
inline constexpr QRgb blancoAl16 = 0x29FFFFFF;
inline constexpr QRgb blancoAl35 = 0x59FFFFFF;
inline constexpr QRgb blancoAl35Mas = 0x5AFFFFFF;
inline constexpr QRgb blancoAl42 = 0x6BFFFFFF;
inline constexpr QRgb blancoAl43 = 0x6EFFFFFF;
inline constexpr QRgb blancoAl55 = 0x8CFFFFFF;
inline constexpr QRgb blancoAl59 = 0x96FFFFFF;
inline constexpr QRgb blancoAl60 = 0x99FFFFFF;
inline constexpr QRgb blancoAl8 = 0x14FFFFFF;
inline constexpr QRgb blancoAl85 = 0xD9FFFFFF;
inline constexpr QRgb blancoAl90 = 0xE6FFFFFF;
inline constexpr QRgb blancoAl92 = 0xEBFFFFFF;
inline constexpr QRgb blancoAl94 = 0xF0FFFFFF;
inline constexpr QRgb blancoAl96 = 0xF5FFFFFF;
inline constexpr QRgb blancoSinAlfa = 0x00FFFFFF;
inline constexpr QRgb gris10Al90 = 0xE6101010;
inline constexpr QRgb grisF7Al39 = 0x64F7F7F7;
inline constexpr QRgb grisFrio202124Al80 = 0xCC202124;
inline constexpr QRgb grisFrio202124Al93 = 0xEE202124;
inline constexpr QRgb grisFrio23272EAl92 = 0xEB23272E;
inline constexpr QRgb naranja300Al20 = 0x33FFB74D;
inline constexpr QRgb naranjaProfundoAl11 = 0x1CE65100;
inline constexpr QRgb negroAl12 = 0x1E000000;
inline constexpr QRgb negroAl13 = 0x21000000;
inline constexpr QRgb negroAl13Mas = 0x22000000;
inline constexpr QRgb negroAl15 = 0x26000000;
inline constexpr QRgb negroAl16 = 0x29000000;
inline constexpr QRgb negroAl20 = 0x33000000;
inline constexpr QRgb negroAl24 = 0x3C000000;
inline constexpr QRgb negroAl25 = 0x3F000000;
inline constexpr QRgb negroAl26 = 0x42000000;
inline constexpr QRgb negroAl28 = 0x47000000;
inline constexpr QRgb negroAl30 = 0x4D000000;
inline constexpr QRgb negroAl33 = 0x55000000;
inline constexpr QRgb negroAl35 = 0x59000000;
inline constexpr QRgb negroAl38 = 0x61000000;
inline constexpr QRgb negroAl4 = 0x09000000;
inline constexpr QRgb negroAl40 = 0x66000000;
inline constexpr QRgb negroAl5 = 0x0D000000;
inline constexpr QRgb negroAl54 = 0x8A000000;
inline constexpr QRgb negroAl55 = 0x8C000000;
inline constexpr QRgb negroAl60 = 0x99000000;
inline constexpr QRgb negroAl7 = 0x12000000;
inline constexpr QRgb negroAl75 = 0xBF000000;
inline constexpr QRgb negroAl8 = 0x14000000;
inline constexpr QRgb negroAl87 = 0xDD000000;
inline constexpr QRgb rojoMarcaAl35 = (rojoMarca & 0x00FFFFFFu) | 0x59000000u;
inline constexpr QRgb rojoMarcaAl8 = (rojoMarca & 0x00FFFFFFu) | 0x14000000u;
inline constexpr QRgb superficieSuaveAl88 = 0xE1FAFAFA;
inline constexpr QRgb verdeExitoAl12 = 0x1E63A830;

// ─── Alfa, mezcla y hojas de estilo ────────────────────────────────────────────────────────────

// `color` con el alfa dado (0..1). Para un alfa de 8 bits n, n / 255.0 da el mismo color que
// QColor(r, g, b, n).
inline QColor conAlfa(QRgb color, double alfa)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(qBound(0.0, alfa, 1.0)));
    return c;
}

// Mezcla `color` hacia `destino` en la fracción `t` (0 = color, 1 = destino).
inline QColor mezclar(QRgb color, QRgb destino, double t)
{
    const QColor a = QColor::fromRgba(color);
    const QColor b = QColor::fromRgba(destino);
    auto canal = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(canal(a.redF(), b.redF()), canal(a.greenF(), b.greenF()),
                            canal(a.blueF(), b.blueF()), canal(a.alphaF(), b.alphaF()));
}

// El color en una hoja de estilo: "#rrggbb" si es opaco, "rgba(r, g, b, a)" con a en 0..255 si no.
inline QString css(QRgb color)
{
    if (qAlpha(color) == 255)
        return QColor::fromRgba(color).name();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(color))
        .arg(qGreen(color))
        .arg(qBlue(color))
        .arg(qAlpha(color));
}

// ─── Texto ─────────────────────────────────────────────────────────────────────────────────────

// Fuente de texto del shell (Roboto, como la barra de marca): tamaño en píxeles, peso (100..900) y
// espaciado entre letras en píxeles.
inline QFont fuente(double px, int peso = 400, double espaciado = 0, bool cursiva = false)
{
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(static_cast<QFont::Weight>(peso));
    if (espaciado != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
    f.setItalic(cursiva);
    return f;
}

// ─── Espaciado, radios y anchos (píxeles) ──────────────────────────────────────────────────────

// Ancho de ventana por debajo del cual el shell, sus barras y sus ventanas pasan a la disposición
// estrecha.
inline constexpr int anchoEstrecho = 700;
// Ancho desde el que el cuerpo de un asistente muestra su riel de pasos.
inline constexpr int anchoRielAsistente = 820;

} // namespace Tokens
