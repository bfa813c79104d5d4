#pragma once

#include "OpcionesExportar.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Lo que se va eligiendo en el diálogo de exportar, sin widgets: formato, escala de cada formato,
// duración, si van juntas y las pantallas elegidas, con lo que se deriva de ello (selección, tamaño
// común, medidas de cada escala, textos). Empieza con las últimas opciones aceptadas, si las hay.
class EleccionExportar
{
public:
    // Lado máximo de un fotograma de vídeo, en píxeles.
    static constexpr double ladoMaximoVideo = 4096;

    EleccionExportar(QList<PantallaDiagrama> ofrecidas, QString actualId,
                     const std::optional<OpcionesExportar>& ultimas);

    // --- Estado ---
    FormatoExportar formato() const { return _formato; }
    void fijarFormato(FormatoExportar formato) { _formato = formato; }
    double escalaImagen() const { return _escalaImagen; }
    double escalaSvg() const { return _escalaSvg; }
    double escalaVideo() const { return _escalaVideo; }
    // La del formato elegido.
    double escala() const;
    void fijarEscala(double escala);
    const std::optional<int>& segundos() const { return _segundos; }
    void fijarSegundos(std::optional<int> segundos) { _segundos = segundos; }
    bool juntas() const { return _juntas; }
    void fijarJuntas(bool juntas) { _juntas = juntas; }
    const QStringList& elegidas() const { return _elegidas; }
    const QList<PantallaDiagrama>& ofrecidas() const { return _ofrecidas; }
    const QString& actualId() const { return _actualId; }

    // Quita la pantalla si estaba elegida; si no, la añade al final.
    void alternar(const QString& id);
    // Todas las ofrecidas, o solo la actual (la primera si la actual no se ofrece).
    void elegirTodas();
    void soloLaActual();
    bool todasElegidas() const;

    // Antes de mostrar nada: la escala de vídeo que cabe y, con varias, una duración.
    void corregir();
    OpcionesExportar aceptar() const;

    // --- Derivados ---
    QList<PantallaDiagrama> seleccion() const;
    // El de todas las elegidas si miden exactamente lo mismo.
    std::optional<QSizeF> tamanoComun() const;
    bool puedenIrJuntas() const { return tamanoComun().has_value(); }
    int numero() const { return static_cast<int>(_elegidas.size()); }
    bool varias() const { return numero() > 1; }
    bool video() const { return _formato == FormatoExportar::mp4; }
    bool svg() const { return _formato == FormatoExportar::svg; }
    bool esActual(const QString& id) const { return id == _actualId; }
    bool actualElegida() const { return _elegidas.contains(_actualId); }
    // El lado mayor de la mayor elegida por la escala no pasa del máximo de vídeo.
    bool cabe(double escala) const;
    // El texto de la ficha de una escala de PNG o MP4.
    QString medidas(double escala) const;

    // Escalas que se ofrecen para el formato elegido, y sus textos.
    QList<double> escalas() const;
    QString textoEscala(double escala) const;
    // Duraciones ofrecidas (sin valor: hasta que se pare, solo con una pantalla como mucho).
    QList<std::optional<int>> duraciones() const;
    static QString textoDuracion(const std::optional<int>& segundos);

    // --- Textos ---
    QString titulo() const;
    QString tituloFormato(FormatoExportar formato) const;
    static QString subtituloFormato(FormatoExportar formato);
    QString etiquetaCalidad() const;
    QString etiquetaDuracion() const;
    QString textoPrincipal() const;
    // La nota bajo la resolución y la de los vídeos, si tocan.
    std::optional<QString> notaResolucion() const;
    std::optional<QString> notaProporcion() const;
    QString explicacionVideo() const;
    // El aviso de fuentes: la frase en negrita (vacía sin fuentes con licencia) y el resto.
    static std::pair<QString, QString> avisoFuentes(const QStringList& fuentes);

    static bool mismaEscala(double a, double b) { return std::abs(a - b) < 1e-9; }

private:
    QList<PantallaDiagrama> _ofrecidas;
    QString _actualId;
    FormatoExportar _formato = FormatoExportar::png;
    double _escalaImagen = 1;
    double _escalaSvg = 3;
    double _escalaVideo = 1;
    std::optional<int> _segundos = 10;
    bool _juntas = true;
    QStringList _elegidas;
};

// Un lado por una escala, sin el ruido de la coma flotante (1920 × ⅔ son 1280).
int ladoPorEscala(double lado, double escala, bool haciaArriba);
