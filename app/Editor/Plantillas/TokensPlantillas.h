#pragma once

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

// Los colores y los iconos del panel de plantillas, del diálogo de guardar y de sus avisos: todos nombran
// una ficha del shell.
namespace TokensPlantillas {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb fondo = Tokens::blanco;
inline constexpr QRgb fondoVista = Tokens::fondoPista; // vista y miniaturas
inline constexpr QRgb insignia = Tokens::blanco;       // al 90 %
inline constexpr double alfaInsignia = 0.90;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb pista = Tokens::textoInactivo;   // la pista de arriba, notas
inline constexpr QRgb regla = Tokens::lineaSeparadora; // la raya de los subgrupos
inline constexpr QRgb cabeceraEncima = Tokens::fondoFilaEncima;
inline constexpr QRgb contador = Tokens::pista; // la píldora de la cuenta
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb icono = Tokens::iconoSecundario;
inline constexpr QRgb sinCarga = Tokens::grisApagado;
inline constexpr QRgb guardada = Tokens::verdeGuardado; // "Plantilla guardada"
inline constexpr QRgb error = Tokens::rojoMarca;        // "No se pudo guardar la plantilla"
inline constexpr QRgb sombra = Tokens::sombraElevada;
inline constexpr double alfaObjetivo = 0.06;
inline constexpr double alfaArrastrado = 0.35;

inline constexpr IconoMaterial guardarIcono{0xe598}; // bookmark_add
inline constexpr IconoMaterial guardadaIcono{0xe599};
inline constexpr IconoMaterial plantillasIcono{0xe98b};
inline constexpr IconoMaterial conjunto{0xe99b};  // dashboard_customize
inline constexpr IconoMaterial pantalla{0xe3c3};  // crop_landscape
inline constexpr IconoMaterial texto_{0xe264};    // title
inline constexpr IconoMaterial parametro{0xe9e4}; // speed
inline constexpr IconoMaterial boton{0xf1c1};     // smart_button
inline constexpr IconoMaterial elemento{0xe574};  // category
inline constexpr IconoMaterial bandeja{0xe156};   // inbox
inline constexpr IconoMaterial carpeta{0xe2c7};
inline constexpr IconoMaterial carpetaAbierta{0xe2c8};
inline constexpr IconoMaterial subcarpeta{0xe5da}; // subdirectory_arrow_right
inline constexpr IconoMaterial nuevaCarpeta{0xe2cc};
inline constexpr IconoMaterial info{0xe88f};
inline constexpr IconoMaterial renombrar{0xe9a2};
inline constexpr IconoMaterial editar{0xe3c9};
inline constexpr IconoMaterial borrar{0xe872};
inline constexpr IconoMaterial opciones{0xe5d4};
inline constexpr IconoMaterial sinNube{0xe2c1};
inline constexpr IconoMaterial chevron{0xe5cc};
inline constexpr IconoMaterial errorContorno{0xe001};
} // namespace TokensPlantillas
