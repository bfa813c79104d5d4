#pragma once

#include "Kit/Tokens.h"

#include <QString>

// La pestaña de planificación: la cobertura de cada instalación, sus tarjetas, la barra de búsqueda, las
// pastillas, las cuentas y el calendario de vencimientos.
namespace TokensPlanificacion {
inline constexpr QRgb marca = Tokens::rojoMarca;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb negro = Tokens::negro;
inline constexpr QRgb fondo = Tokens::fondoPagina;

// Cobertura: color fuerte y claro de fondo de "Verde", "Amarillo", "Azul", "Rojo" y de lo demás (baja).
inline constexpr QRgb verde = Tokens::verdeExito;
inline constexpr QRgb verdeClaro = Tokens::fondoExito;
inline constexpr QRgb amarillo = Tokens::amarilloAviso;
inline constexpr QRgb amarilloClaro = Tokens::ambarSuave;
inline constexpr QRgb azul = Tokens::azulEstado;
inline constexpr QRgb azulClaro = Tokens::fondoCambio;
inline constexpr QRgb rojo = Tokens::rojoAviso;
inline constexpr QRgb rojoClaro = Tokens::fondoError;
inline constexpr QRgb otro = Tokens::textoVacio;
inline constexpr QRgb otroClaro = Tokens::fondoPagina;

struct ColoresEstado
{
    QRgb fuerte;
    QRgb claro;
};
inline ColoresEstado coloresEstado(const QString& estado)
{
    if (estado == QStringLiteral("Verde"))
        return {verde, verdeClaro};
    if (estado == QStringLiteral("Amarillo"))
        return {amarillo, amarilloClaro};
    if (estado == QStringLiteral("Azul"))
        return {azul, azulClaro};
    if (estado == QStringLiteral("Rojo"))
        return {rojo, rojoClaro};
    return {otro, otroClaro};
}

// Tarjeta de una instalación.
inline constexpr QRgb nombre = Tokens::textoFuerte;
inline constexpr QRgb nombreBaja = Tokens::textoTenue;
inline constexpr QRgb etiquetaFila = Tokens::textoMedio;
inline constexpr QRgb textoFila = Tokens::textoMenu;
inline constexpr QRgb vencido = Tokens::rojoAviso;
inline constexpr QRgb iconoAviso = Tokens::grisApagado;
inline constexpr QRgb textoAviso = Tokens::textoLeyenda;
inline constexpr QRgb sinCliente = Tokens::textoLeyenda;

// Barra de búsqueda, pastillas y cuentas.
inline constexpr QRgb textoBusqueda = Tokens::textoFuerte;
inline constexpr QRgb pistaBusqueda = Tokens::textoLeyenda;
inline constexpr QRgb iconoBoton = Tokens::textoMedio;
inline constexpr QRgb textoPastilla = Tokens::textoMedio;
inline constexpr QRgb textoCuenta = Tokens::textoMedio;
inline constexpr QRgb iconoVacio = Tokens::grisApagado;
inline constexpr QRgb textoVacio = Tokens::textoTenue;

// Calendario.
inline constexpr QRgb dia = Tokens::textoMenu;
inline constexpr QRgb diaSemana = Tokens::textoTenue;
inline constexpr QRgb botonMes = Tokens::rellenoSuave;
inline constexpr QRgb vencidoTexto = Tokens::textoApagado;
inline constexpr QRgb vencidoFondo = Tokens::lineaSuave;
inline constexpr QRgb proximoTexto = Tokens::naranjaProfundo;
inline constexpr QRgb proximoFondo = Tokens::ambarSuave;
inline constexpr QRgb lejanoTexto = Tokens::textoTenue;
inline constexpr QRgb lejanoFondo = Tokens::lineaSuave;

// Sugerencias de clientes.
inline constexpr QRgb separadorSugerencia = Tokens::lineaSuave;
inline constexpr QRgb textoSugerencia = Tokens::textoFuerte;
} // namespace TokensPlanificacion
