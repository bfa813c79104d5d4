#pragma once

#include "app_export.h"

#include <nlohmann/json_fwd.hpp>

#include <QHashFunctions>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

// Anclaje de un extremo de tubería sobre otro elemento de la misma pantalla: posición en su marco
// sin girar como fracciones (fx, fy), punto a lo largo de otra tubería (aLo) o una boca del elemento
// (puerto). `salida` (dirección en ejes de pantalla, ya girada) y `conBrida` los pone el trazado al
// resolverlo; nunca se guardan.
class APP_EXPORT AnclajeTuberia
{
public:
    AnclajeTuberia(QString elemento, double fx, double fy, std::optional<double> aLo = std::nullopt,
                   std::optional<int> puerto = std::nullopt, std::optional<QPointF> salida = std::nullopt,
                   bool conBrida = false)
        : _elemento(std::move(elemento)), _fx(fx), _fy(fy), _aLo(aLo), _puerto(puerto), _salida(salida),
          _conBrida(conBrida)
    {}

    const QString& elemento() const { return _elemento; }
    double fx() const { return _fx; }
    double fy() const { return _fy; }
    const std::optional<double>& aLo() const { return _aLo; }
    const std::optional<int>& puerto() const { return _puerto; }
    const std::optional<QPointF>& salida() const { return _salida; }
    bool conBrida() const { return _conBrida; }

    // Lado del marco por las fracciones (izquierda y derecha antes que arriba y abajo: una esquina
    // cuenta como lateral), o nada en el interior.
    std::optional<QPointF> direccionLado() const;
    // `salida` si la hay; si no, la del lado.
    std::optional<QPointF> direccionSalida() const;
    // Sale en vertical: decide el orden de los codos.
    bool vertical() const;
    // Punto en un rectángulo sin girar.
    QPointF en(const QRectF& rect) const;

    // Los doce puertos fijos de una caja: tres arriba, tres a la derecha, tres abajo y tres a la
    // izquierda, cada lado en el sentido de lectura.
    static QList<QPointF> puertos();
    static QList<QPointF> puntosPuertos(const QRectF& rect);
    // Puerto más cercano a menos de 26 unidades; si no hay, el borde.
    static AnclajeTuberia alPuerto(const QString& elemento, const QRectF& rect, QPointF punto);
    // Borde más cercano; el centro de un lado atrae dentro del 15 % de su largo.
    static AnclajeTuberia alBorde(const QString& elemento, const QRectF& rect, QPointF punto);

    // Los siete campos, exactos (QPointF compara con tolerancia).
    bool operator==(const AnclajeTuberia& otro) const;

    // Nada (extremo libre) cuando "elemento" no es un texto no vacío.
    static std::optional<AnclajeTuberia> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    QString _elemento;
    double _fx;
    double _fy;
    std::optional<double> _aLo;
    std::optional<int> _puerto;
    std::optional<QPointF> _salida;
    bool _conBrida = false;
};

APP_EXPORT size_t qHash(const AnclajeTuberia& anclaje, size_t semilla = 0);
