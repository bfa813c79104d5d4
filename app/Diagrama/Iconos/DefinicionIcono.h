#pragma once

#include "app_export.h"

#include "PuertoIcono.h"
#include "VarianteIcono.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <memory>
#include <optional>

class DefinicionIcono;
// Las definiciones se comparten: el registro compara objetos para saber si algo cambió.
using PunteroIcono = std::shared_ptr<const DefinicionIcono>;

// Definición de un icono vivo: sus estados, el grupo del selector, los puertos de tubería y la tinta de
// un icono de un solo color que se puede recolorear (el dibujo nunca la aplica).
class APP_EXPORT DefinicionIcono
{
public:
    DefinicionIcono(QString id, QString nombre, QList<VarianteIcono> variantes,
                    std::optional<QString> grupo = std::nullopt, QList<PuertoIcono> puertos = {},
                    std::optional<QRgb> tinta = std::nullopt)
        : _id(std::move(id)), _nombre(std::move(nombre)), _variantes(std::move(variantes)),
          _grupo(std::move(grupo)), _puertos(std::move(puertos)), _tinta(tinta)
    {}

    const QString& id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    const QList<VarianteIcono>& variantes() const { return _variantes; }
    const std::optional<QString>& grupo() const { return _grupo; }
    const QList<PuertoIcono>& puertos() const { return _puertos; }
    const std::optional<QRgb>& tinta() const { return _tinta; }

    // La primera variante con ese id; si no, la primera. Nada solo sin variantes.
    const VarianteIcono* variante(const std::optional<QString>& id) const;
    // Valor exacto (±0.001), si no rango, si no la primera para cero, la primera activa o la última.
    const VarianteIcono* porValor(double valor) const;
    // Copia con otros puertos (mismo id, nombre, variantes, grupo y tinta).
    DefinicionIcono conPuertos(QList<PuertoIcono> puertos) const;

private:
    QString _id;
    QString _nombre;
    QList<VarianteIcono> _variantes;
    std::optional<QString> _grupo;
    QList<PuertoIcono> _puertos;
    std::optional<QRgb> _tinta;
};
