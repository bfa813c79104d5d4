#pragma once

#include "app_export.h"

#include "ReglasUsuarios.h"
#include "UsuariosRepositorio.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>

class Temporizador;

// Estado de la lista de usuarios: todas las filas, su reparto por rol y búsqueda, la caché de empresas
// (cada id se pide una vez mientras vive), el número de solicitudes pendientes y si carga. Una carga que
// otra más nueva adelanta no aplica nada. La búsqueda se aplica 250 ms (reloj del proyecto) después de la
// última tecla.
class APP_EXPORT UsuariosController : public QObject
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;
    static constexpr std::chrono::milliseconds esperaBusqueda{250};

    explicit UsuariosController(UsuariosRepositorio* repositorio, QObject* padre = nullptr);

    UsuariosRepositorio* repositorio() const { return _repositorio; }
    const QList<Fila>& usuarios() const { return _usuarios; }
    const QList<Fila>& admins() const { return _separacion.admins; }
    const QList<Fila>& usuariosNormales() const { return _separacion.usuarios; }
    const ReglasUsuarios::CacheEmpresas& empresas() const { return _empresas; }
    int pendientes() const { return _pendientes; }
    const QString& busqueda() const { return _busqueda; }
    bool cargando() const { return _cargando; }
    // Ids pedidos a `empresas` en cada lectura, en orden (para ver que ninguno se pide dos veces).
    const QList<QStringList>& empresasPedidas() const { return _empresasPedidas; }

    // Usuarios y pendientes a la vez, luego las empresas que falten; un fallo deja lo anterior.
    QCoro::Task<> cargar();
    // El texto del campo: se aplica tras la espera (reinicia la espera pendiente).
    void buscar(const QString& texto);
    // Borra cuenta y fila; bien: la fila sale de la lista sin recargar.
    QCoro::Task<ResultadoBackend<Nada>> eliminar(QString id);

signals:
    void cambiado();

private:
    void _aplicarFiltros();

    QPointer<UsuariosRepositorio> _repositorio;
    QList<Fila> _usuarios;
    ReglasUsuarios::Separacion _separacion;
    ReglasUsuarios::CacheEmpresas _empresas;
    QList<QStringList> _empresasPedidas;
    int _pendientes = 0;
    QString _busqueda;
    QString _textoPendiente;
    bool _cargando = true;
    int _generacion = 0;
    Temporizador* _espera;
};
