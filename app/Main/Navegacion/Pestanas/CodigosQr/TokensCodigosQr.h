#pragma once

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

// Códigos QR: el aviso antes de borrar archivos que usan (caja teñida con su borde, filas con icono, nombre y
// archivo), el icono de los códigos, la pestaña (azulejos, migas, mensajes) y sus iconos.
namespace TokensCodigosQr {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb textoFuerte = Tokens::textoPanel;
inline constexpr QRgb textoSuave = Tokens::textoSecundarioOpaco;
inline constexpr QRgb divisor = Tokens::lineaSeparadora;
inline constexpr QRgb bordeCaja = Tokens::bordeClaro;
inline constexpr double alfaCaja = 0.05;
inline constexpr IconoMaterial iconoQr{0xef6b};
// El dibujo de los códigos: el fondo, el cuadro del marco y el del logotipo, y el color de un estilo sin
// color.
inline constexpr QRgb fondoQr = Tokens::blanco;
inline constexpr QRgb colorQrPorOmision = Tokens::negro;
// Lo transparente de una imagen de tarjeta que pasa a JPEG.
inline constexpr QRgb fondoJpeg = Tokens::blanco;

// La pestaña.
inline constexpr QRgb fondoPestana = Tokens::fondoPagina;
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb fondoBusqueda = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr double alfaBordeEncima = 0.35;
inline constexpr QRgb sombraTarjeta = Tokens::sombraCorta;
inline constexpr QRgb sombraTarjetaEncima = Tokens::sombraMedia;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb textoGris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb fondoPildora = Tokens::rojoMarcaSuave;
inline constexpr double alfaGrupo = 0.06;
inline constexpr double alfaGrupoEncima = 0.10;
inline constexpr double opacidadApagado = 0.30;
inline constexpr double opacidadMiniaturaApagada = 0.35;
inline constexpr QRgb fondoMiga = Tokens::blanco;
inline constexpr double alfaMigaSoltar = 0.10;
inline constexpr QRgb fondoCampo = Tokens::blanco;
inline constexpr QRgb iconoFilaActual = Tokens::textoLeyenda;
inline constexpr QRgb mensajeError = Tokens::rojoError;
inline constexpr QRgb mensajeExito = Tokens::verdeGuardado;
inline constexpr QRgb mensajeEspera = Tokens::tintaOscura;

inline constexpr IconoMaterial iconoCarpetaAbierta{0xe2c8};
inline constexpr IconoMaterial iconoNuevaCarpeta{0xe2cc};
inline constexpr IconoMaterial iconoMoverACarpeta{0xe675};
inline constexpr IconoMaterial iconoBorrarCarpeta{0xeb34};
inline constexpr IconoMaterial iconoNubeApagada{0xe2c1};
inline constexpr IconoMaterial iconoBuscar{0xe8b6};
inline constexpr IconoMaterial iconoEnlace{0xe157};
inline constexpr IconoMaterial iconoDocumento{0xe873};
inline constexpr IconoMaterial iconoInsignia{0xea67};
inline constexpr IconoMaterial iconoPausa{0xe034};
inline constexpr IconoMaterial iconoActivar{0xe037};
inline constexpr IconoMaterial iconoDescargar{0xf090};
inline constexpr IconoMaterial iconoCopiar{0xe14d};
inline constexpr IconoMaterial iconoPersonas{0xe7fb};
inline constexpr IconoMaterial iconoArchivoZip{0xeb2c};

// El editor de la tarjeta de presentación: la página, sus paneles, los segmentos, los interruptores, las
// miniaturas de las imágenes y el marco de teléfono de la vista previa.
inline constexpr QRgb fondoPaginaTarjeta = Tokens::fondoPagina;
inline constexpr QRgb fondoPanelTarjeta = Tokens::blanco;
inline constexpr QRgb lineaPanelTarjeta = Tokens::lineaSeparadora;
inline constexpr QRgb fondoSegmentos = Tokens::rellenoSuave;
inline constexpr QRgb segmentoElegido = Tokens::blanco;
inline constexpr QRgb bordeChipTema = Tokens::bordeChip;
inline constexpr QRgb interruptorApagado = Tokens::grisDeshabilitado;
inline constexpr QRgb perillaInterruptor = Tokens::blanco;
inline constexpr QRgb fondoMiniaturaTarjeta = Tokens::fondoMiniatura;
inline constexpr QRgb iconoMiniaturaTarjeta = Tokens::iconoSinImagen;
inline constexpr QRgb marcoTelefono = Tokens::tintaOscura;
inline constexpr QRgb textoPrevia = Tokens::textoSecundarioOpaco;
inline constexpr QRgb anilloMuestra = Tokens::bordeChip;
inline constexpr QRgb iconoCampo = Tokens::textoSecundarioOpaco;
inline constexpr QRgb fondoCampoTarjeta = Tokens::fondoCampo;
// Un color del diseño que no se puede leer.
inline constexpr QRgb colorIlegibleTarjeta = Tokens::textoTenue;

inline constexpr IconoMaterial iconoCerrar{0xe5cd};
inline constexpr IconoMaterial iconoListo{0xe5ca};
inline constexpr IconoMaterial iconoMovil{0xe325};
inline constexpr IconoMaterial iconoTelefono{0xe0b0};
inline constexpr IconoMaterial iconoChat{0xe0b7};
inline constexpr IconoMaterial iconoCorreo{0xe0be};
inline constexpr IconoMaterial iconoWeb{0xe894};
inline constexpr IconoMaterial iconoMaletin{0xe8f9};
inline constexpr IconoMaterial iconoLugar{0xe55f};
inline constexpr IconoMaterial iconoPersona{0xe7fd};
inline constexpr IconoMaterial iconoImagen{0xe3f4};
inline constexpr IconoMaterial iconoQuitar{0xe15b};
inline constexpr IconoMaterial iconoAnadir{0xe145};
inline constexpr IconoMaterial iconoChevron{0xe5cc};
inline constexpr IconoMaterial iconoCuadrado{0xe835};
inline constexpr IconoMaterial iconoCirculo{0xef4a};

// El diálogo de un código: el fondo de sus filas y de la vista previa, el anillo de la muestra elegida y los
// iconos de sus filas.
inline constexpr QRgb fondoFilaDialogo = Tokens::fondoCampo;
inline constexpr QRgb fondoVistaPrevia = Tokens::fondoCampo;
inline constexpr QRgb anilloMuestraElegida = Tokens::blanco;
inline constexpr IconoMaterial iconoCarpetaTachada{0xeb83};
inline constexpr IconoMaterial iconoArchivo{0xe24d};
} // namespace TokensCodigosQr
