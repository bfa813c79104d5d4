#pragma once

#include <QColor>
#include <QFont>

#include <chrono>

// Señas comunes del shell: colores con significado, medidas y duraciones. El código de pintura
// usa estos nombres, nunca literales sueltos.
namespace EstiloShell {

// Colores con significado.
inline constexpr QRgb rojoMarca = 0xFFBE2918;
inline constexpr QRgb rojoMarcaClaro = 0xFFD3382B;
inline constexpr QRgb rojoAviso = 0xFFD94C3B;
inline constexpr QRgb verdeExito = 0xFF63A830;
inline constexpr QRgb fondoPagina = 0xFFF1F1F1;
inline constexpr QRgb naranjaProfundo = 0xFFE65100;
inline constexpr QRgb ambar = 0xFFFFB300;
inline constexpr QRgb textoFuerte = 0xFF1A1A1A;
inline constexpr QRgb textoTenue = 0xFF888888;

// Un color con la opacidad dada (0..1).
inline QColor conOpacidad(QRgb color, double opacidad)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(qBound(0.0, opacidad * c.alphaF(), 1.0)));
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

// Límite de ancho de las disposiciones estrechas de la pantalla principal, barras y ventanas.
inline constexpr int anchoEstrecho = 700;
// Ancho desde el que el cuerpo de un asistente muestra su riel de pasos.
inline constexpr int anchoRielAsistente = 820;

} // namespace EstiloShell
