#pragma once

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

// Colores e iconos de las gráficas en vivo del escáner Modbus.
namespace TokensGraficaModbus {

inline constexpr QRgb rojo = Tokens::rojoMarca;
inline constexpr QRgb rojoPalido = Tokens::rojoMarcaSuave;
inline constexpr QRgb verde = Tokens::verdeGuardado;
inline constexpr QRgb azul = Tokens::azulSerieModbus;
inline constexpr QRgb gris = Tokens::iconoAccion;
inline constexpr QRgb grisClaro = Tokens::rellenoSuave;
inline constexpr QRgb grisInerte = Tokens::iconoDeshabilitado;
inline constexpr QRgb rejilla = Tokens::sombraTenue;
inline constexpr QRgb texto = Tokens::textoFuerte;
inline constexpr QRgb textoTenue = Tokens::textoTenue;
inline constexpr QRgb bordeCampo = Tokens::grisBordeMedio;
inline constexpr QRgb panel = Tokens::panelEsmerilado;
inline constexpr QRgb bordePanel = Tokens::bordeEsmerilado;
inline constexpr QRgb bordeExterior = Tokens::sombraTenue;
// El indicador de anclaje: su capa se dibuja en blanco y se tiñe al final; la píldora es blanca con sombra
// negra.
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb negro = Tokens::negro;
// Las seis de las series, en su orden.
inline constexpr QRgb paleta[] = {Tokens::rojoMarca,         Tokens::verdeGuardado,
                                  Tokens::azulSerieModbus,   Tokens::avisoPendientes,
                                  Tokens::moradoSerieModbus, Tokens::verdeAzuladoSerieModbus};

inline constexpr IconoMaterial grafica{0xe6e1};                                     // show_chart
inline constexpr IconoMaterial interruptor{0xe9f6};                                 // toggle_on
inline constexpr IconoMaterial sensor{0xe51e};                                      // sensors
inline constexpr IconoMaterial notaLapiz{0xe745};                                   // edit_note
inline constexpr IconoMaterial ojo{0xe8f4};                                         // visibility
inline constexpr IconoMaterial confirmar{0xe86c};                                   // check_circle
inline constexpr IconoMaterial mas{0xe145};                                         // add
inline constexpr IconoMaterial chincheta{0xf10d};                                   // push_pin
inline constexpr IconoMaterial papelera{0xe872, IconoMaterial::Variante::contorno}; // delete
inline constexpr IconoMaterial abrirEntero{0xf1ce};                                 // open_in_full
inline constexpr IconoMaterial cruz{0xe5cd};                                        // close

} // namespace TokensGraficaModbus
