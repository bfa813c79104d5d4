#pragma once

#include "Kit/Tokens.h"

// Asistente de instalaciones: su marco, los pasos de datos y ubicación, el diálogo del mapa y la pregunta.
namespace TokensAsistenteInstalacion {
inline constexpr QRgb marca = Tokens::rojoMarca;
inline constexpr QRgb fondo = Tokens::fondoPagina;
inline constexpr QRgb blanco = Tokens::blanco;

// Colores de la cobertura (claves "Verde", "Amarillo", "Azul", "Rojo") y de lo que está de baja.
inline constexpr QRgb verde = Tokens::verdeExito;
inline constexpr QRgb amarillo = Tokens::amarilloAviso;
inline constexpr QRgb azul = Tokens::azulEstado;
inline constexpr QRgb rojo = Tokens::rojoAviso;
inline constexpr QRgb baja = Tokens::textoVacio;
inline constexpr QRgb pastillaBaja = Tokens::textoTenue;

// Menú "Más opciones".
inline constexpr QRgb opcionBaja = Tokens::textoMedio;
inline constexpr QRgb opcionReactivar = Tokens::verdeExito;
inline constexpr QRgb opcionEliminar = Tokens::rojoAviso;

// Mensajes cortos.
inline constexpr QRgb mensajeError = Tokens::rojoError;
inline constexpr QRgb mensajeExito = Tokens::verdeExito;
inline constexpr QRgb mensajeParcial = Tokens::naranjaAviso;

// Paso de avisos: la nota de una instalación sin identificador del cloud.
inline constexpr QRgb avisoAmbar = Tokens::avisoPendientes;
inline constexpr QRgb fondoAvisoAmbar = Tokens::fondoAmbar;
inline constexpr QRgb bordeAvisoAmbar = Tokens::bordeAmbar;

// Campos del paso de datos.
inline constexpr QRgb etiquetaCampo = Tokens::textoMedio;
inline constexpr QRgb pistaCampo = Tokens::textoVacio;
inline constexpr QRgb iconoCampo = Tokens::textoTenue;
inline constexpr QRgb fondoCampo = Tokens::superficieSuave;
inline constexpr QRgb bordeCampo = Tokens::bordeTarjeta;
inline constexpr QRgb textoCampo = Tokens::textoFuerte;
inline constexpr QRgb errorCampo = Tokens::rojoAviso;
inline constexpr QRgb marcaValida = Tokens::verdeExito;
inline constexpr QRgb textoExplicacion = Tokens::textoTenue;

// Bloques de vacío y de lo que aún no está.
inline constexpr QRgb iconoVacio = Tokens::iconoDeshabilitado;
inline constexpr QRgb tituloVacio = Tokens::textoFuerte;
inline constexpr QRgb textoVacio = Tokens::textoTenue;

// Paso de ubicación y diálogo del mapa.
inline constexpr QRgb ubicacionFijada = Tokens::verdeExito;
inline constexpr QRgb quitar = Tokens::rojoAviso;
inline constexpr QRgb fondoMapa = Tokens::fondoPagina;
inline constexpr QRgb subtituloBanda = Tokens::rosaSobreMarca;
inline constexpr QRgb fondoCoordenadas = Tokens::superficieSuave;
inline constexpr QRgb botonApagado = Tokens::grisDeshabilitado;
inline constexpr QRgb bordeCancelar = Tokens::bordeControl;
inline constexpr QRgb textoCancelar = Tokens::textoMedio;
inline constexpr QRgb sombraPie = Tokens::sombraCorta;

// La pregunta de eliminar o dar de baja.
inline constexpr QRgb textoPregunta = Tokens::textoFuerte;
inline constexpr QRgb cancelarPregunta = Tokens::textoMedio;
inline constexpr QRgb accionDestructiva = Tokens::rojoAviso;
inline constexpr QRgb accionNormal = Tokens::rojoMarca;

// Paso de planificación: los claros de la cobertura, lo que aún no tiene estado y los campos de fecha.
inline constexpr QRgb verdeClaro = Tokens::fondoExito;
inline constexpr QRgb amarilloClaro = Tokens::ambarSuave;
inline constexpr QRgb azulClaro = Tokens::fondoCambio;
inline constexpr QRgb rojoClaro = Tokens::fondoError;
inline constexpr QRgb otroClaro = Tokens::fondoPagina;
inline constexpr QRgb sinEstado = Tokens::textoTenue;
inline constexpr QRgb sinEstadoClaro = Tokens::rellenoCalido;
inline constexpr QRgb fechaSinElegir = Tokens::iconoDeshabilitado;
inline constexpr QRgb divisorFecha = Tokens::lineaSuave;
inline constexpr QRgb interruptorApagado = Tokens::textoTenue;
inline constexpr QRgb bordeApagado = Tokens::negro;
inline constexpr QRgb fondoPlazo = Tokens::superficieSuave;
inline constexpr QRgb descripcionLeyenda = Tokens::textoMedio;

// Paso de enlaces: la fila de un enlace (más clara habilitado), su miniatura y la subida en curso.
inline constexpr QRgb filaEnlaceActivo = Tokens::blanco;
inline constexpr QRgb filaEnlaceInactivo = Tokens::superficieSuave;
inline constexpr QRgb bordeFilaEnlace = Tokens::bordeTarjeta;
inline constexpr QRgb fondoMiniaturaEnlace = Tokens::fondoPagina;
inline constexpr QRgb textoEnlaceActivo = Tokens::textoFuerte;
inline constexpr QRgb detalleEnlaceActivo = Tokens::textoTenue;
inline constexpr QRgb textoEnlaceInactivo = Tokens::textoVacio;
inline constexpr QRgb iconoEnlaceInactivo = Tokens::iconoDeshabilitado;
inline constexpr QRgb pastillaDiagrama = Tokens::textoTenue;
inline constexpr QRgb pastillaDeshabilitado = Tokens::rojoAviso;
inline constexpr QRgb fondoSubiendoEnlace = Tokens::fondoError;
// Resumen: la fila que lleva a un paso y el aviso de la hoja de solo lectura.
inline constexpr QRgb barraCarga = Tokens::rojoMarca;
} // namespace TokensAsistenteInstalacion
