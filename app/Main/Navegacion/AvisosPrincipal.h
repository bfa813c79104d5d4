#pragma once

#include "app_export.h"

#include "TablaPestanas.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CapaVentanaAvisosVelmora;
class QVBoxLayout;
class QWidget;

// Los avisos del producto en la pantalla principal: la capa de la ventana flotante de avisos y el
// panel del pie del menú, que aparecen si hay algo que avisar (la pestaña de alarmas del producto o
// alguna regla). Ambos abren esa pestaña y, con la pestaña de enlaces, las instalaciones.
class APP_EXPORT AvisosPrincipal : public QObject
{
    Q_OBJECT
public:
    using Fila = TablaPestanas::Fila;
    using AbrirInstalacion = std::function<void(qint64 id)>;

    // La capa cuelga de `pantalla`, a su tamaño.
    explicit AvisosPrincipal(QWidget* pantalla);

    CapaVentanaAvisosVelmora* capa() const { return _capa; }
    QWidget* panel() const { return _panel; }

    // Posición de la pestaña de alarmas del producto entre `filas`.
    static std::optional<int> posicionAlarmas(const std::vector<const Fila*>& filas);
    // Hay algo que avisar con esas pestañas.
    static bool hay(const std::vector<const Fila*>& filas);

    // La capa existe si `quiere`; es la misma mientras no cambien las pestañas ni la apertura de
    // instalaciones. Verdadero si se acaba de crear (queda encima de todo).
    bool ponerCapa(bool quiere, const std::vector<const Fila*>& filas, std::function<void()> abrirAlarmas,
                   AbrirInstalacion abrirInstalacion);
    // Con `quiere`, añade a `columna` del pie la sombra y el panel.
    void ponerPanel(bool quiere, QVBoxLayout* columna, bool colapsado, std::function<void()> expandir,
                    std::function<void()> abrirAlarmas, AbrirInstalacion abrirInstalacion);

private:
    QWidget* _pantalla;
    CapaVentanaAvisosVelmora* _capa = nullptr;
    QString _claveCapa;
    QPointer<QWidget> _panel;
};
