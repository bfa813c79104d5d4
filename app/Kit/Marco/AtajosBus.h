#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <optional>

// Bus de atajos del proceso: tres contadores de peticiones (buscar, refrescar, volver a la raíz) y
// la clave de la pestaña a la vista (la de su fila en la tabla de pestañas, no su etiqueta visible).
// Cada pestaña escucha los contadores que atiende y actúa solo cuando su clave es la activa. El valor
// de un contador no significa nada: cuenta el cambio.
class APP_EXPORT AtajosBus : public QObject
{
    Q_OBJECT
public:
    static AtajosBus* instancia();

    // Incrementan el contador y avisan a sus oyentes en la misma llamada.
    static void pedirBuscar();
    static void pedirRefrescar();
    static void pedirVolverRaiz();

    static int buscar();
    static int refrescar();
    static int volverRaiz();

    static std::optional<QString> pestanaActiva();
    static void setPestanaActiva(std::optional<QString> clave);
    // La clave activa es exactamente `clave` (mismas letras, tildes y mayúsculas).
    static bool esActiva(const QString& clave);

signals:
    void buscarCambiado(int valor);
    void refrescarCambiado(int valor);
    void volverRaizCambiado(int valor);

private:
    AtajosBus() = default;
    int _buscar = 0;
    int _refrescar = 0;
    int _volverRaiz = 0;
    std::optional<QString> _pestanaActiva;
};
