#pragma once

#include "app_export.h"

#include "ListaInstalacionesRepositorio.h"

#include <QList>
#include <QObject>

#include <QCoroTask>

class ClienteBackend;

// Estado de la lista de instalaciones: las filas leídas, si carga y si la última lectura falló. Una
// recarga conserva las filas mientras tanto; una respuesta adelantada por otra lectura más nueva se
// descarta. Un único aviso de cambio.
class APP_EXPORT ListaInstalacionesController : public QObject
{
    Q_OBJECT
public:
    using Item = InstalacionConEnlaces;

    // Sin cliente, el único del backend.
    explicit ListaInstalacionesController(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    // Lee la lista; reanuda cuando la respuesta (o su fallo) se ha aplicado o descartado.
    QCoro::Task<> cargar();

    const QList<Item>& instalaciones() const { return _instalaciones; }
    // Solo mientras lee sin filas que mostrar.
    bool cargando() const { return _cargando; }
    bool error() const { return _error; }

signals:
    void cambiado();

private:
    ListaInstalacionesRepositorio* _repositorio;
    QList<Item> _instalaciones;
    bool _cargando = true;
    bool _error = false;
    quint64 _generacion = 0;
};
