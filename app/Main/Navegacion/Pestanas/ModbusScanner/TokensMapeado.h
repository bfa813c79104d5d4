/*
 * Names the colours, sizes, durations and icons of the mapping window as compile-time constants
 * with no state or logic. Some colours go through TokensEscaner and follow the scanner tab when it
 * changes, while the others point straight at the base Tokens and do not. Sizes, times and icon
 * codes are literals written here, so editing one touches just the code that reads this namespace.
 */
#pragma once

#include "TokensEscaner.h"
#include "TokensGraficaModbus.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <chrono>

// Las fichas de la ventana de mapeado y de sus filas de registro.
namespace TokensMapeado {
// Takes the scanner's main colour, so changing TokensEscaner::principal changes this one too. The
// comparison and category reds below read Tokens::rojoMarca directly and would stay as they are.
inline constexpr QRgb rojo = TokensEscaner::principal;
inline constexpr QRgb verde = TokensEscaner::exito;
// Not the same source as TokensEscaner::informacion, which aliases azulGrupo; the two blues are
// independent.
inline constexpr QRgb azul = Tokens::azulSerieModbus;
inline constexpr QRgb gris = Tokens::iconoAccion;
inline constexpr QRgb grisOscuro = Tokens::textoMedio;
inline constexpr QRgb texto = Tokens::textoFuerte;
inline constexpr QRgb textoTenue = Tokens::textoTenue;
inline constexpr QRgb textoApagado = Tokens::textoApagado;
inline constexpr QRgb panel = Tokens::panelEsmerilado;
inline constexpr QRgb bordePanel = Tokens::bordeEsmerilado;
inline constexpr QRgb bordeExterior = Tokens::sombraTenue;
inline constexpr QRgb fondoFila = Tokens::blanco;
inline constexpr QRgb bordeCampo = TokensEscaner::bordeCampo;
inline constexpr QRgb fondoCampo = TokensEscaner::fondoCampo;
inline constexpr QRgb fondoApagado = TokensEscaner::fondoApagado;
inline constexpr QRgb sobreColor = TokensEscaner::sobreColor;
inline constexpr QRgb sombraPulsable = Tokens::sombraTenue;

// Los colores de significado fijo de las marcas de comparación (verde, ámbar, azul y rojo) y de las
// categorías de librería.
inline constexpr QRgb comparacionIgual = Tokens::verdeGuardado;
// Comparison marks and categories share some tokens: this one equals categoriaComando,
// comparacionFalta equals categoriaAlarma, and comparacionNueva equals categoriaEstado. Colour
// alone does not tell a mark from a category.
inline constexpr QRgb comparacionDiferente = Tokens::avisoPendientes;
inline constexpr QRgb comparacionNueva = Tokens::azulSerieModbus;
inline constexpr QRgb comparacionFalta = Tokens::rojoMarca;
inline constexpr QRgb categoriaComando = Tokens::avisoPendientes;
inline constexpr QRgb categoriaAlarma = Tokens::rojoMarca;
inline constexpr QRgb categoriaConsigna = Tokens::moradoSerieModbus;
inline constexpr QRgb categoriaEstado = Tokens::azulSerieModbus;
inline constexpr QRgb categoriaAnalogica = Tokens::verdeAzuladoSerieModbus;
inline constexpr QRgb categoriaParametro = Tokens::iconoSecundario;
inline constexpr QRgb categoriaOtra = Tokens::textoSecundarioOpaco;

inline constexpr int ancho = 560;
inline constexpr int alto = 680;
inline constexpr int altoFila = 40;
inline constexpr int altoTira = 46;
inline constexpr int altoCabecera = 30;
inline constexpr int altoNoSoportado = 28;
inline constexpr double opacidadPar = 0.72;
inline constexpr double opacidadImpar = 0.42;

// The unit is part of the type, so a bare number cannot be passed by mistake.
// VentanaGraficaFlotante writes its own 320 and 200 ms, so changing aparicion or cierre here
// leaves that window alone.
inline constexpr std::chrono::milliseconds marcaEscritura{1600};
inline constexpr std::chrono::milliseconds movimiento{110};
inline constexpr std::chrono::milliseconds aparicion{320};
inline constexpr std::chrono::milliseconds cierre{200};
inline constexpr std::chrono::milliseconds chip{220};
inline constexpr std::chrono::milliseconds tira{180};

// Several code points, such as those of cruz, sensor and interruptor, are repeated as literals in
// TokensGraficaModbus; a change of icon has to be made in both places to keep them alike.
inline constexpr IconoMaterial tabla{0xe265};       // table_chart
inline constexpr IconoMaterial subir{0xe2c6};       // upload
inline constexpr IconoMaterial bajar{0xe2c4};       // download
inline constexpr IconoMaterial cruz{0xe5cd};        // close
inline constexpr IconoMaterial reproducir{0xe037};  // play_arrow
inline constexpr IconoMaterial parar{0xe047};       // stop
inline constexpr IconoMaterial candado{0xe897};     // lock
inline constexpr IconoMaterial emision{0xe1e2};     // wifi_tethering
inline constexpr IconoMaterial interruptor{0xe9f6}; // toggle_on
inline constexpr IconoMaterial entrada{0xe8f4};     // visibility
inline constexpr IconoMaterial registro{0xe745};    // edit_note
inline constexpr IconoMaterial sensor{0xe51e};      // sensors
inline constexpr IconoMaterial desde{0xe5dc};
inline constexpr IconoMaterial hasta{0xe5dd};
inline constexpr IconoMaterial flecha{0xe5e1};       // arrow_forward_ios
inline constexpr IconoMaterial hecho{0xe86c};        // check_circle
inline constexpr IconoMaterial fallo{0xe000};        // error
inline constexpr IconoMaterial menosCirculo{0xe15d}; // remove_circle
inline constexpr IconoMaterial sincronizar{0xe629};  // sync_problem
inline constexpr IconoMaterial nuevo{0xe031};        // fiber_new
} // namespace TokensMapeado
