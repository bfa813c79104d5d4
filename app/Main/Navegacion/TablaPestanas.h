#pragma once

#include "app_export.h"

#include "DerechosUsuario.h"
#include "NavItem.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ContextoShell;
class QWidget;

// La tabla de pestañas de la pantalla principal: una fila por pestaña, en el orden del menú, con su
// clave, su entrada de menú, los derechos que la muestran y cómo se crea su página. Una pestaña nueva
// es una fila más de `filas()`.
class APP_EXPORT TablaPestanas
{
public:
    struct Fila
    {
        // Lo que el bus de atajos y las comprobaciones del shell reconocen de la pestaña; no cambia
        // con su etiqueta visible.
        QString clave;
        NavItem item;
        std::function<bool(const DerechosUsuario&)> permitida;
        // La página, con lo que ofrece el shell.
        std::function<QWidget*(ContextoShell&)> crear;
        // Pone al día una página viva con el shell de ahora; falso (o vacía): se crea de nuevo.
        std::function<bool(QWidget*, ContextoShell&)> actualizar{};
    };

    // Las claves de las filas que el shell busca: la que abre instalaciones, la del escáner Modbus
    // (con las gráficas ancladas) y la de alarmas del producto (con los avisos).
    static QString claveEnlaces();
    static QString claveModbus();
    static QString claveAlarmas();

    static const std::vector<Fila>& filas();
    // Nombre del único grupo del menú.
    static const GrupoNav& grupoHerramientas();

    // Las filas que permiten los derechos, en el orden de la tabla.
    static std::vector<const Fila*> pestanas(const DerechosUsuario& derechos);
    static std::vector<NavItem> items(const DerechosUsuario& derechos);
    // La página de la fila, que atiende al bus de atajos con la clave de la fila.
    static QWidget* crear(const Fila& fila, ContextoShell& shell);

    // Posición de la fila de `clave` entre las que permiten los derechos.
    static std::optional<int> posicion(const DerechosUsuario& derechos, const QString& clave);
    // Posición de la pestaña de enlaces ("Mis Instalaciones").
    static std::optional<int> posicionEnlaces(const DerechosUsuario& derechos);
    // Posición de la pestaña del escáner Modbus.
    static std::optional<int> posicionModbus(const DerechosUsuario& derechos);
};
