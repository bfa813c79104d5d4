#pragma once

#include <QColor>

#include <chrono>

// Fichas de estilo compartidas del shell: colores con significado, medidas y duraciones. El código
// de pintado usa estos nombres, nunca literales.
namespace Estilo {

// Colores con significado.
inline constexpr QRgb rojoMarca = 0xFFBE2918;
inline constexpr QRgb rojoMarcaClaro = 0xFFD3382B;
inline constexpr QRgb fondoPagina = 0xFFF1F1F1;
inline constexpr QRgb rojoAviso = 0xFFD94C3B;
inline constexpr QRgb verdeExito = 0xFF63A830;

// Colores de los mensajes cortos, por significado (los elige quien llama).
namespace Mensaje {
inline constexpr QRgb fondoPorDefecto = 0xDD000000;
inline constexpr QRgb error = 0xFFD32F2F;
inline constexpr QRgb errorMarca = rojoMarca;
inline constexpr QRgb exito = 0xFF2E7D32;
inline constexpr QRgb exitoClaro = 0xFF388E3C;
inline constexpr QRgb aviso = 0xFFF57C00;
inline constexpr QRgb avisoOscuro = 0xFFE65100;
inline constexpr QRgb neutro = 0xFF424242;
inline constexpr QRgb informacion = 0xFF4A90D9;

inline constexpr int margenLateral = 16;
inline constexpr int margenInferior = 20;
inline constexpr int radio = 12;
inline constexpr int rellenoHorizontal = 16;
inline constexpr int rellenoVertical = 14;
inline constexpr int separacionIcono = 12;
inline constexpr int opacidadSombra = 26; // %
inline constexpr int desplazamientoSombra = 4;
inline constexpr int desenfoqueSombra = 10;
inline constexpr std::chrono::milliseconds entrada{300};
inline constexpr std::chrono::milliseconds salida{250};
inline constexpr std::chrono::milliseconds duracionPorDefecto{3000};
} // namespace Mensaje

// Barra de título de marca.
namespace Barra {
inline constexpr int alto = 56;
inline constexpr int altoFranja = 2;
inline constexpr int elevacionPorDefecto = 3;
inline constexpr int elevacionDesplazado = 6;
inline constexpr int opacidadSombra = 25; // %
inline constexpr int tamanoFlecha = 20;
inline constexpr int tituloCompacto = 22;
inline constexpr int tituloCompactoConFlecha = 18;
inline constexpr int titulo = 20;
inline constexpr int subtituloCompacto = 11;
inline constexpr int subtitulo = 12;
inline constexpr qreal opacidadSubtitulo = 0.72;
} // namespace Barra

// Pantalla de carga.
namespace Carga {
inline constexpr QRgb fondo = 0xFFF7F7F8;
inline constexpr QRgb particulas = 0xFFD7D9DC;
} // namespace Carga

// Ancho de ventana por debajo del cual el shell pasa a su disposición estrecha.
inline constexpr int anchoEstrecho = 700;

} // namespace Estilo
