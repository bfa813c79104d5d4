#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Formato de una exportación, en el orden de las tarjetas del diálogo.
enum class FormatoExportar
{
    png,
    svg,
    mp4
};

// Las opciones de una exportación, las que da el diálogo al aceptarse y lee el exportador.
//   escala: PNG, píxeles de la imagen por unidad de diseño; SVG, la de lo que va como imagen dentro;
//           MP4, la del fotograma.
//   elegidas: ids de las pantallas en el orden en que se eligieron (el exportador sigue el del diagrama).
//   segundos: solo MP4, los de cada pantalla; sin valor, hasta que se pare.
//   juntas: MP4, todas en un vídeo (solo si todas miden lo mismo).
class OpcionesExportar
{
public:
    OpcionesExportar(FormatoExportar formato, double escala, QStringList elegidas,
                     std::optional<int> segundos, bool juntas)
        : _formato(formato), _escala(escala), _elegidas(std::move(elegidas)),
          _segundos(formato == FormatoExportar::mp4 ? segundos : std::nullopt), _juntas(juntas)
    {}

    FormatoExportar formato() const { return _formato; }
    double escala() const { return _escala; }
    const QStringList& elegidas() const { return _elegidas; }
    const std::optional<int>& segundos() const { return _segundos; }
    bool juntas() const { return _juntas; }

    bool operator==(const OpcionesExportar&) const = default;

private:
    FormatoExportar _formato;
    double _escala;
    QStringList _elegidas;
    std::optional<int> _segundos;
    bool _juntas;
};

// Extensión del fichero ("png", "svg" o "mp4").
QString extensionExportar(FormatoExportar formato);
