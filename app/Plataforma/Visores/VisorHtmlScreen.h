#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

class VistaWeb;

// Una página HTML guardada (un archivo que subió un usuario) en la vista web endurecida: sin ficheros
// locales, sin navegar a otra parte, sin ventanas nuevas ni complementos. Barra completa con volver o
// fina con cerrar.
class APP_EXPORT VisorHtmlScreen : public QWidget
{
    Q_OBJECT
public:
    VisorHtmlScreen(const QString& nombre, const QString& html, std::function<void()> cerrar,
                    bool barraCompleta, QWidget* padre = nullptr);

    VistaWeb* vista() const { return _vista; }
    // El título de la página cargada.
    QString titulo() const;

private:
    VistaWeb* _vista;
};
