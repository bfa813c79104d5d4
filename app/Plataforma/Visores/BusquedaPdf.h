#pragma once

#include "app_export.h"

#include <QObject>
#include <QPdfLink>

class QPdfDocument;
class QPdfSearchModel;

// Resultado de buscar un texto en un documento: las coincidencias llegan poco a poco (el modelo de
// búsqueda de Qt recorre una página por vuelta del bucle), con la coincidencia actual y sus pasos, que dan
// la vuelta en los extremos. `cambiado` avisa de cada coincidencia nueva, de cada paso y al limpiar.
class APP_EXPORT BusquedaPdf : public QObject
{
    Q_OBJECT
public:
    // Sin documento: un resultado vacío.
    explicit BusquedaPdf(QPdfDocument* documento = nullptr, const QString& texto = {},
                         QObject* padre = nullptr);
    ~BusquedaPdf() override;

    bool hayResultados() const { return total() > 0; }
    int total() const;
    // Posición de la coincidencia actual, desde 1 y dentro de 1 … total (0 sin coincidencias).
    int posicion() const;
    // La coincidencia actual (página y rectángulos en puntos); vacía sin coincidencias.
    QPdfLink actual() const;
    QPdfSearchModel* modelo() const { return _modelo; }

    void siguiente();
    void anterior();
    // Quita las coincidencias (y con ellas los resaltados).
    void limpiar();

signals:
    void cambiado();

private:
    QPdfSearchModel* _modelo = nullptr;
    int _indice = 0;
};
