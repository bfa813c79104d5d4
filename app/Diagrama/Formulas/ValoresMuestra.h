#pragma once

#include "Diagrama/Documento/ReferenciaParametro.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Valores fijos de muestra por clave de referencia, y su texto para mostrar (miniaturas, pruebas y
// bancos que pintan un diagrama sin controladores).
class ValoresMuestra
{
public:
    // Parámetro de un equipo: valor aplicado, unidad y etiquetas propias de algunos valores.
    void fijarParametro(const QString& controlUuid, qint64 parametroId, std::optional<double> valor,
                        QString unidad = {}, QList<std::pair<double, QString>> etiquetas = {});
    void fijarCalculado(const QString& calculadoId, std::optional<double> valor, QString unidad = {},
                        std::optional<int> decimales = std::nullopt);
    void fijarAlarmas(std::optional<qint64> instalacionId, int activas);

    // Número actual de la referencia, o nada mientras no lo tiene.
    std::optional<double> valor(const ReferenciaParametro& referencia) const;
    // Texto del valor, o nada cuando no está disponible.
    std::optional<QString> texto(const ReferenciaParametro& referencia,
                                 std::optional<int> decimales = std::nullopt, bool conUnidad = true) const;

private:
    struct Entrada
    {
        std::optional<double> valor;
        QString unidad;
        std::optional<int> decimales;
        QList<std::pair<double, QString>> etiquetas;
    };

    QHash<QString, Entrada> _entradas;
};
