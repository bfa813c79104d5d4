#pragma once

#include "app_export.h"

#include "Dravium/ResultadoDravium.h"

#include <QWidget>

#include <functional>

class QPushButton;

// Panel que explica una lectura fallida del cloud: insignia redonda (ajustes de administrador en rojo
// si un administrador tiene que actuar; nube tachada en gris si no), título, explicación y, solo
// cuando no hace falta un administrador, «Reintentar». No muestra el detalle técnico del error.
class APP_EXPORT AvisoDravium : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 460;

    AvisoDravium(const ErrorDravium& resultado, std::function<void()> reintentar, QWidget* padre = nullptr);

    const ErrorDravium& resultado() const { return _resultado; }
    // Nada si el motivo pide un administrador.
    QPushButton* botonReintentar() const { return _boton; }

private:
    ErrorDravium _resultado;
    QPushButton* _boton = nullptr;
};
